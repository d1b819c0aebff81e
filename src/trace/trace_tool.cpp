/*
 * Runs one command line from parsing to exit status: help text, a sweep, or a single run whose
 * events go out as JSON Lines and, if asked, whose sound goes to a WAV file. The run pushes events
 * and ticks into two small sinks, which pass them straight on to the text output and the sound
 * file. Failures in either travel back through the run as exceptions and become a status and
 * message here. The sound file is created before the run and committed only after the output is
 * flushed.
 */
#include "trace/trace_tool.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <variant>

#include "sound/sound.h"
#include "trace/trace_options.h"
#include "trace/trace_run.h"
#include "trace/wav_file.h"

namespace sonicle2::trace {
namespace {

// A single run's events as JSON Lines.
class JsonLines final : public EventSink {
  public:
    explicit JsonLines(TextOutput& output) : output_(output) {}
    void write(std::string_view piece) override { output_.write(piece); }
    // An event may arrive in several pieces, so the line end can only be written here, not after
    // each piece.
    void endEvent() override { output_.write("\n"); }

  private:
    TextOutput& output_;
};

// The run's sound into a WAV file, a tick at a time.
class WavRecorder final : public SoundSink {
  public:
    WavRecorder(const SoundChoice& choice, WavFile& file) : file_(file) {
        generator_.setChoice(choice);
    }
    void tick(const TickSound& sound) override {
        samples_.clear();
        generator_.renderTick(sound, samples_);
        // Throws SoundFileFailed when a write fails or the WAV size limit is reached, which ends
        // the run from inside its tick loop.
        file_.append(samples_);
    }
    void stop() override {
        samples_.clear();
        generator_.renderStop(samples_);
        file_.append(samples_);
    }

  private:
    SoundGenerator generator_;
    StereoSamples samples_;  // one tick's, reused
    WavFile& file_;
};

}  // namespace

ToolOutcome runTraceTool(int argc, const char* const* argv, TextOutput& output) {
    // Declared outside the try block so that it outlives the recorder, which holds a reference to
    // it.
    WavFile wav;  // removes its temporary file on every way out but a commit
    // Also serves as the flag that a sound file was asked for: the code below tests it for empty.
    std::string wavShown;
    try {
        const ParseResult parsed = parseTraceOptions(argc, argv);
        if (const auto* bad = std::get_if<BadInput>(&parsed))
            return {kBadCommandLine, bad->message};
        if (std::holds_alternative<ShowHelp>(parsed)) {
            output.write(usageText());
        } else {
            const TraceOptions& options = std::get<TraceOptions>(parsed);
            if (options.sweep) {
                traceSweep(options.resumes, options.run.supersonic, output);
            } else {
                // A file that cannot be made is known before anything runs.
                std::optional<WavRecorder> recorder;
                if (options.wav) {
                    wavShown = quotedForMessage(options.wav->path);
                    // The output's descriptor is passed so that a path naming the output's own
                    // file is refused.
                    const std::string reason =
                        wav.create(options.wav->path, output.fileDescriptor());
                    if (!reason.empty())
                        return {kBadCommandLine, "cannot write " + wavShown + ": " + reason};
                    recorder.emplace(options.wav->sounds, wav);
                }
                JsonLines lines(output);
                RunExtras extras;
                extras.measure = options.measure;
                extras.sound = recorder ? &*recorder : nullptr;
                traceRun(options.run, options.resumes, options.frames, lines, extras);
            }
        }
        // Must come before the commit: a flush that throws leaves the sound file without its name.
        output.flush();
        if (!wavShown.empty())
            wav.commit();
        return {kSucceeded, {}};
    } catch (const OutputFailed& failure) {
        // With a sound file, the run did not reach its end: the file is not written.
        if (failure.error == EPIPE && wavShown.empty())
            return {kSucceeded, {}};
        // A closed pipe gets here too when there is a sound file, since that file is then lost.
        std::string message =
            std::string("cannot write the output: ") + std::strerror(failure.error);
        if (!wavShown.empty())
            message += "; " + wavShown + " not written";
        return {kRunFailed, message};
    } catch (const SoundFileFailed& failure) {
        // A failure in the commit also ends here, with the text output already written in full.
        return {kRunFailed, "cannot write " + wavShown + ": " + failure.reason};
    } catch (const std::bad_alloc&) {
        if (!wavShown.empty())
            return {kRunFailed, "out of memory; " + wavShown + " not written"};
        return {kRunFailed, "out of memory"};
    }
}

}  // namespace sonicle2::trace
