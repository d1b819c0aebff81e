/*
 * Turns a set-up into text and back through one table, kKeys, whose rows pair each key with its
 * reader and writer. Reading splits the text into items, decodes them, looks at the version and
 * the mode first, and then lets each item's row fill in a RunSetup that began with the defaults;
 * the first refusal ends it with a message. Writing goes down the same table and skips optional
 * keys that still have their default. Velocities and frequencies are matched against the texts the
 * writers produce, which keeps the two directions in step.
 */
#include "present/setup_string.h"

#include <cmath>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "model/simulation_state.h"
#include "model/slider_ranges.h"
#include "numeric/decimal_text.h"
#include "present/readouts.h"
#include "present/texts.h"

namespace sonicle2 {
namespace {

using Refusal = std::optional<std::string>;

// A pasted address is longer than its set-up, but not by this much.
constexpr std::size_t kLinkMaxLength = 10 * kSetupMaxLength;
// Where a message quotes what it refuses, at most this many characters of it.
constexpr std::size_t kQuotedMaxLength = 40;

// A text as a message shows it: in double quotes, printable ASCII as it is, every other byte as
// \xNN, cut short after kQuotedMaxLength characters.
std::string quoted(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out = "\"";
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Tested only while there is a further byte, so a text of exactly 40 bytes gets no dots.
        // The limit counts bytes read, not characters written: an escaped byte takes four in the
        // result.
        if (i == kQuotedMaxLength) {
            out += "...";
            break;
        }
        // Where char is signed, a byte from 0x80 up would be negative and the shift below would
        // index outside kHex. The backslash and the double quote are escaped too, so neither can
        // be mistaken for the message's own. A line feed, 0x0A, comes out as \x0A.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte >= 0x20 && byte < 0x7f && byte != '\\' && byte != '"') {
            out += static_cast<char>(byte);
        } else {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        }
    }
    return out + "\"";
}

// The digit's value, 0 to 15, with either case accepted, or -1 for any other character, which
// callers must test before doing arithmetic with it.
int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// "%3D" as '=' and so on; a '%' without two hexadecimal digits after it is refused.
Refusal percentDecoded(std::string_view text, std::string& out) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A position past the end counts as "no digit", so a text ending in "%" or "%3" is refused
        // without reading beyond it.
        const int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0)
            return "the '%' in " + quoted(text) + " is not followed by two hexadecimal digits";
        // For "%3D" the digits are 3 and 13, giving 61, which is '='. The result is not decoded
        // again: "%253D" becomes "%3D" and stays so.
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return std::nullopt;
}

// A plain decimal number: digits, at most one point, an optional leading minus. No exponent,
// no plus sign, no blanks, so that every target reads the same texts.
std::optional<double> plainNumber(std::string_view text) {
    // Checking the characters first keeps out forms a number reader might take, such as "inf",
    // "nan" or "1e3".
    if (text.empty() || text.find_first_not_of("-.0123456789") != std::string_view::npos)
        return std::nullopt;
    double value = 0;
    // The whole text has to be used up, so that "1.2.3" or "1-2" does not pass for the number it
    // begins with. The finite test covers a run of digits too long for a double.
    const char* end = readDouble(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// What a message adds for a number that the control cannot take, but near one it can.
std::string nearest(const std::string& allowed) {
    return " (the nearest is " + allowed + ")";
}

// Up to 0.6 of the wave speed, or 2.0 in a set-up with supersonic=1 (read before any key).
Refusal readVelocity(std::string_view key, std::string_view value, bool supersonic, int& position) {
    // The limits are slider positions, ten to one wave speed: 6 stands for 0.6. The refusal is put
    // together up front because both failing paths below use it.
    const int low = velocityMin(supersonic), high = velocityMax(supersonic);
    const std::string refusal = std::string(key) + " takes " + setupVelocityText(low) + " to " +
                                setupVelocityText(high) + " in steps of " + setupVelocityText(1) +
                                ", not " + quoted(value);
    const std::optional<double> number = plainNumber(value);
    if (!number)
        return refusal;
    // Tries each position's own text instead of calculating one. Both numbers come from
    // plainNumber(), so equal decimals compare equal, while 3 * 0.1 is not the same double as 0.3.
    // The dereference relies on setupVelocityText() giving a plain number for every position in
    // the range.
    for (int p = low; p <= high; ++p) {
        if (*plainNumber(setupVelocityText(p)) == *number) {
            position = p;
            return std::nullopt;
        }
    }
    // 0.34 becomes 3.4 and rounds to 3, so 0.3 is offered; 0.9 becomes 9 and is held at 6 in the
    // narrower range. The limits are compared while the value is still a double, since converting
    // one too large for an int is undefined.
    const double steps = std::round(*number * 10);
    const int closest = steps < low ? low : steps > high ? high : static_cast<int>(steps);
    return refusal + nearest(setupVelocityText(closest));
}

Refusal readFrequency(std::string_view key, std::string_view value, int& position) {
    // Lists every allowed value. The last but one is followed by " or " and the last by ", ",
    // which the resize then takes off again.
    std::string refusal = std::string(key) + " takes ";
    for (int p = kFrequencyMin; p <= kFrequencyMax; ++p)
        refusal += setupFrequencyText(p) + (p == kFrequencyMax - 1 ? " or " : ", ");
    refusal.resize(refusal.size() - 2);
    refusal += ", not " + quoted(value);
    const std::optional<double> number = plainNumber(value);
    if (!number)
        return refusal;
    // Keeps the nearest position seen so far in case no exact match turns up. The strict
    // comparison leaves the earlier, lower position in place when two are equally near.
    int closest = kFrequencyMin;
    for (int p = kFrequencyMin; p <= kFrequencyMax; ++p) {
        const double allowed = *plainNumber(setupFrequencyText(p));
        if (allowed == *number) {
            position = p;
            return std::nullopt;
        }
        if (std::abs(allowed - *number) <
            std::abs(*plainNumber(setupFrequencyText(closest)) - *number))
            closest = p;
    }
    return refusal + nearest(setupFrequencyText(closest));
}

// One of a few words, each standing for a value.
template <typename T>
struct Word {
    // The text as written in a set-up; tables of these serve readWord() one way and wordFor() the
    // other.
    const char* text;
    T value;
};

// Sets target only on an exact match, case included; on a refusal it is left as it was. The
// array's length comes from its type, so a word added to a table is accepted and listed in the
// message without further changes.
template <typename T, std::size_t N>
Refusal readWord(std::string_view key, std::string_view value, const Word<T> (&words)[N],
                 T& target) {
    std::string allowed;
    for (std::size_t i = 0; i < N; ++i) {
        if (value == words[i].text) {
            target = words[i].value;
            return std::nullopt;
        }
        // Builds the list for the message as it goes: the three speeds give "1, 1/2 or 1/4", the
        // two switch words "0 or 1".
        allowed += (i == 0 ? "" : i + 1 == N ? " or " : ", ") + std::string(words[i].text);
    }
    return std::string(key) + " takes " + allowed + ", not " + quoted(value);
}

// The reverse of readWord(). A value outside the table, such as a speed divisor of 3, gives an
// empty text, which readWord() would refuse for that key.
template <typename T, std::size_t N>
const char* wordFor(const Word<T> (&words)[N], T value) {
    for (const Word<T>& word : words)
        if (word.value == value)
            return word.text;
    return "";
}

constexpr Word<MotionOption> kOptionWords[] = {
    {"approaching", MotionOption::Approaching},
    {"receding", MotionOption::Receding},
    {"both", MotionOption::ApproachingAndReceding},
};
// The word is the speed, the value the divisor that stretches the time between frames: "1/4"
// stands for 4.
constexpr Word<int> kSpeedWords[] = {{"1", 1}, {"1/2", 2}, {"1/4", 4}};
constexpr Word<bool> kSwitchWords[] = {{"0", false}, {"1", true}};
// The single row is what refuses other versions. The writer uses std::to_string(kSetupVersion), so
// the word here has to change together with that constant.
constexpr Word<int> kVersionWords[] = {{"1", kSetupVersion}};

// The sounds that are on, as a list such as "emitted,clicks", each named once.
struct SoundName {
    const char* name;
    // Pointing at the RunSetup member lets one table serve both to read the names and to write
    // them.
    bool RunSetup::*on;
};
// This order is the one writeSounds() uses; readSounds() takes the names in any order.
constexpr SoundName kSoundNames[] = {
    {"emitted", &RunSetup::emittedTone},
    {"received", &RunSetup::receivedTone},
    {"clicks", &RunSetup::pulseClicks},
};

Refusal readSounds(std::string_view key, std::string_view value, RunSetup& setup) {
    const std::string refusal = std::string(key) +
                                " takes emitted, received and clicks, separated by commas, each "
                                "once, not " +
                                quoted(value);
    // Works on a copy, so a list that fails halfway leaves setup untouched. All sounds go off
    // first because the list states the whole choice; from then on a flag that is on also means
    // "already named".
    RunSetup read = setup;
    for (const SoundName& sound : kSoundNames)
        read.*sound.on = false;
    for (std::size_t start = 0;;) {
        // After the last comma this is npos, and substr() cuts the overlong count at the end of
        // the text, which yields the last name.
        const std::size_t comma = value.find(',', start);
        const std::string_view name = value.substr(start, comma - start);
        const SoundName* found = nullptr;
        for (const SoundName& sound : kSoundNames)
            if (name == sound.name)
                found = &sound;
        // An empty name matches no sound, so an empty value, "emitted," and "emitted,,clicks" are
        // refused, as is "clicks,clicks".
        if (found == nullptr || read.*found->on)
            return refusal;
        read.*found->on = true;
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    setup = read;
    return std::nullopt;
}

// No sound on gives an empty text, which readSounds() would refuse. It does not get into a written
// set-up, because it equals the default and writeSetup() leaves the key out.
std::string writeSounds(const RunSetup& setup) {
    std::string out;
    for (const SoundName& sound : kSoundNames)
        if (setup.*sound.on)
            out += (out.empty() ? "" : ",") + std::string(sound.name);
    return out;
}

// The language of the texts: one of languages() (present/texts.h).
Refusal readLanguage(std::string_view key, std::string_view value, RunSetup& setup) {
    const auto codes = languages();
    std::string allowed;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (value == codes[i]) {
            // language is a view that owns no characters, so it takes the list's code and not
            // value, whose characters belong to an Item that is gone once readSetup() returns.
            setup.language = codes[i];
            return std::nullopt;
        }
        allowed += (i == 0 ? "" : i + 1 == codes.size() ? " or " : ", ") + std::string(codes[i]);
    }
    return std::string(key) + " takes " + allowed + ", not " + quoted(value);
}

// One row per key, in the order the canonical string writes them. A key that always appears
// in it writes its value whatever it is; the others only where it differs from a window just
// opened.
struct Key {
    const char* name;
    bool alwaysWritten;
    // Plain function pointers: the lambdas in the table capture nothing and work only on the
    // RunSetup they are given.
    Refusal (*read)(std::string_view key, std::string_view value, RunSetup& setup);
    std::string (*write)(const RunSetup& setup);
};

using Value = std::string_view;

// The order of rows is the order of the canonical string, so moving one changes every string
// written. The two velocity readers use the supersonic flag already in the set-up, which
// readSetup() must have settled before it calls them. The version's reader only checks: its number
// is dropped.
constexpr Key kKeys[] = {
    {"v", true,
     [](Value k, Value v, RunSetup&) {
         int version = 0;
         return readWord(k, v, kVersionWords, version);
     },
     [](const RunSetup&) { return std::to_string(kSetupVersion); }},
    {"option", true,
     [](Value k, Value v, RunSetup& s) { return readWord(k, v, kOptionWords, s.option); },
     [](const RunSetup& s) { return std::string(setupOptionText(s.option)); }},
    {"source", true,
     [](Value k, Value v, RunSetup& s) {
         return readVelocity(k, v, s.supersonic, s.sourcePosition);
     },
     [](const RunSetup& s) { return setupVelocityText(s.sourcePosition); }},
    {"receiver", true,
     [](Value k, Value v, RunSetup& s) {
         return readVelocity(k, v, s.supersonic, s.receiverPosition);
     },
     [](const RunSetup& s) { return setupVelocityText(s.receiverPosition); }},
    {"frequency", true,
     [](Value k, Value v, RunSetup& s) { return readFrequency(k, v, s.frequencyPosition); },
     [](const RunSetup& s) { return setupFrequencyText(s.frequencyPosition); }},
    {"supersonic", false,
     [](Value k, Value v, RunSetup& s) { return readWord(k, v, kSwitchWords, s.supersonic); },
     [](const RunSetup& s) { return std::string(wordFor(kSwitchWords, s.supersonic)); }},
    {"speed", false,
     [](Value k, Value v, RunSetup& s) { return readWord(k, v, kSpeedWords, s.speedDivisor); },
     [](const RunSetup& s) { return std::string(wordFor(kSpeedWords, s.speedDivisor)); }},
    {"sounds", false, readSounds, writeSounds},
    {"graph", false,
     [](Value k, Value v, RunSetup& s) { return readWord(k, v, kSwitchWords, s.graphOpen); },
     [](const RunSetup& s) { return std::string(wordFor(kSwitchWords, s.graphOpen)); }},
    {"start", false,
     [](Value k, Value v, RunSetup& s) { return readWord(k, v, kSwitchWords, s.startAtOnce); },
     [](const RunSetup& s) { return std::string(wordFor(kSwitchWords, s.startAtOnce)); }},
    {"lang", false, readLanguage, [](const RunSetup& s) { return std::string(s.language); }},
};

// The row in kKeys, or nullptr for a name that is not exactly one of its keys.
const Key* keyNamed(std::string_view name) {
    for (const Key& key : kKeys)
        if (name == key.name)
            return &key;
    return nullptr;
}

std::string keyNames() {
    std::string out;
    for (const Key& key : kKeys)
        out += (out.empty() ? "" : ", ") + std::string(key.name);
    return out;
}

struct Item {
    std::string key;
    std::string value;
};

// The text's items, split at '&' and '=' before their bytes are decoded, so that an encoded
// "%26" stays inside its value.
Refusal splitItems(std::string_view text, std::vector<Item>& items) {
    // An empty text has no items and is accepted, so every key takes its default.
    if (text.empty())
        return std::nullopt;
    for (std::size_t start = 0;;) {
        // Without a further '&' the overlong count makes substr() run to the end, and the loop
        // returns after that item.
        const std::size_t amp = text.find('&', start);
        const std::string_view item = text.substr(start, amp - start);
        // Only the first '=' divides, so further ones belong to the value. A leading, trailing or
        // doubled '&' leaves an empty item, which is refused here.
        const std::size_t equals = item.find('=');
        if (item.empty())
            return std::string("an empty item between two '&' or at an end");
        if (equals == std::string_view::npos)
            return quoted(item) + " is not key=value";
        Item decoded;
        if (Refusal refusal = percentDecoded(item.substr(0, equals), decoded.key))
            return refusal;
        if (Refusal refusal = percentDecoded(item.substr(equals + 1), decoded.value))
            return refusal;
        items.push_back(std::move(decoded));
        if (amp == std::string_view::npos)
            return std::nullopt;
        start = amp + 1;
    }
}

}  // namespace

std::string setupVelocityText(int position) {
    // No suffix and a fixed '.' leave the bare number, free of language and locale. The wave speed
    // is that of a default SimulationState, not of a running simulation.
    return velocityReadout(position, SimulationState{}.waveSpeed, "", ".");
}

std::string setupFrequencyText(int position) {
    // The readout ends in the untranslated suffix here, which is why cutting off exactly the
    // length of kFrequencySuffix leaves the number.
    std::string text = frequencyReadout(position, ".");
    text.resize(text.size() - std::string_view(kFrequencySuffix).size());
    return text;
}

const char* setupOptionText(MotionOption option) {
    return wordFor(kOptionWords, option);
}

SetupReading readSetup(std::string_view text) {
    if (text.size() > kSetupMaxLength) {
        return SetupRefusal{"a set-up is at most " + std::to_string(kSetupMaxLength) +
                            " characters long, this one " + std::to_string(text.size())};
    }
    std::vector<Item> items;
    if (Refusal refusal = splitItems(text, items))
        return SetupRefusal{*refusal};
    // The version first: a set-up from a later program may have keys this one does not know,
    // and the version says why better than the key would. Then the mode, which the velocities'
    // range depends on wherever it stands.
    RunSetup setup;
    // Each value is read into a scratch set-up of which only the mode is kept, so
    // "source=1.5&supersonic=1" gets the wide range although the mode stands last. Both names must
    // stay in kKeys, since the row found is used without a null test. A mode given twice is caught
    // by the second pass.
    for (const char* early : {"v", "supersonic"}) {
        for (const Item& item : items) {
            RunSetup read;
            if (item.key == early)
                if (Refusal refusal = keyNamed(early)->read(item.key, item.value, read))
                    return SetupRefusal{*refusal};
            setup.supersonic = setup.supersonic || read.supersonic;
        }
    }
    // Each key has one row, so comparing addresses is enough to find a repeat.
    std::vector<const Key*> seen;
    for (const Item& item : items) {
        const Key* key = keyNamed(item.key);
        if (key == nullptr)
            return SetupRefusal{"unknown key " + quoted(item.key) + ": the keys are " + keyNames()};
        for (const Key* earlier : seen)
            if (earlier == key)
                return SetupRefusal{item.key + " is given more than once"};
        seen.push_back(key);
        // Reads v and supersonic a second time, now into the real set-up; setup is handed out only
        // when every item has passed.
        if (Refusal refusal = key->read(item.key, item.value, setup))
            return SetupRefusal{*refusal};
    }
    return setup;
}

SetupReading readSetupOrLink(std::string_view text) {
    // Counts surrounding blanks and the address. The part handed on must still meet the tighter
    // limit in readSetup().
    if (text.size() > kLinkMaxLength) {
        return SetupRefusal{"a set-up or its link is at most " + std::to_string(kLinkMaxLength) +
                            " characters long, this one " + std::to_string(text.size())};
    }
    constexpr std::string_view kBlanks = " \t\r\n";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return readSetup({});
    text = text.substr(first, text.find_last_not_of(kBlanks) + 1 - first);
    // Looked for before "://", so that an address carrying a set-up is not taken for a bare one. A
    // text starting with '#' works as well.
    if (const std::size_t hash = text.find('#'); hash != std::string_view::npos)
        return readSetup(text.substr(hash + 1));
    // An address without a set-up opens the window as it starts.
    if (text.find("://") != std::string_view::npos)
        return readSetup({});
    return readSetup(text);
}

std::string writeSetup(const RunSetup& setup) {
    // Stands for the window just opened. Comparing written texts lets one test serve every type:
    // divisor 1 writes "1", like the default, and is skipped, while 2 gives "speed=1/2".
    const RunSetup opened;
    std::string out;
    for (const Key& key : kKeys) {
        const std::string value = key.write(setup);
        if (!key.alwaysWritten && value == key.write(opened))
            continue;
        // The value goes in unencoded, so a writer must not produce '&' or '%', which reading
        // would split at or decode.
        out += (out.empty() ? "" : "&") + std::string(key.name) + "=" + value;
    }
    return out;
}

std::string setupLink(std::string_view address, const RunSetup& setup) {
    // With no '#' in the address, find() gives npos and substr() keeps all of it.
    return std::string(address.substr(0, address.find('#'))) + "#" + writeSetup(setup);
}

}  // namespace sonicle2
