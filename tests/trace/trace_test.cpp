#include <gtest/gtest.h>

#include <variant>

#include "trace_options.h"
#include "trace_run.h"

namespace sonicle2::trace {
namespace {

ParseResult parse(std::vector<const char*> args) {
    args.insert(args.begin(), "sonicle2-trace");
    return parseTraceOptions(static_cast<int>(args.size()), args.data());
}

TEST(TraceOptions, BadInputIsOneLineAndNothingElse) {
    const std::vector<std::vector<const char*>> bad = {
        {"--source", "7"},
        {"--source", "-7"},
        {"--receiver", "x"},
        {"--frequency", "19"},
        {"--frequency", "41"},
        {"--option", "3"},
        {"--option", "1.0"},
        {"--source", ""},
        {"--source", "+1"},
        {"--source", "1e1"},
        {"--source", "99999999999999999999"},
        {"--answer", "maybe"},
        {"--answer", "YES"},
        {"--resumes", "-1"},
        {"--source"},
        {"--source", "1", "--source", "2"},
        {"--frames", "--frames"},
        {"--sweep", "--source", "1"},
        {"--sweep", "--frames"},
        {"--colour", "red"},
        {"-s", "1"},
        {"--source=1"},
        {"extra"},
        {"--source", "1\n2"},
        {"--resumes", "1000001"},
    };
    for (const auto& args : bad) {
        const ParseResult r = parse(args);
        const auto* error = std::get_if<BadInput>(&r);
        ASSERT_NE(error, nullptr) << args[0];
        EXPECT_FALSE(error->message.empty());
        EXPECT_EQ(error->message.find('\n'), std::string::npos) << error->message;
    }
}

TEST(TraceOptions, GoodInput) {
    const ParseResult r = parse({"--receiver", "-6", "--frequency", "40", "--option", "0",
                                 "--answer", "no", "--resumes", "3", "--frames", "--source", "6"});
    const auto* o = std::get_if<TraceOptions>(&r);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->run.source, 6);
    EXPECT_EQ(o->run.receiver, -6);
    EXPECT_EQ(o->run.frequency, 40);
    EXPECT_EQ(o->run.option, 0);
    EXPECT_FALSE(o->run.answerYes);
    EXPECT_EQ(o->resumes, 3);
    EXPECT_TRUE(o->frames);

    const ParseResult defaults = parse({});
    const auto* d = std::get_if<TraceOptions>(&defaults);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->run.frequency, 20);
    EXPECT_EQ(d->run.option, 2);
    EXPECT_TRUE(d->run.answerYes);
    EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"--source", "9", "--help"})));
    EXPECT_TRUE(std::holds_alternative<TraceOptions>(parse({"--sweep", "--resumes", "2"})));
}

TEST(TraceRun, EventsOfARun) {
    RunSettings refused{3, 3, 20, 2, true};
    EXPECT_EQ(traceRun(refused, 0, false),
              std::vector<std::string>{
                  R"({"event":"refused","message":"V source = V receiver and Option = approaching )"
                  R"(and recedind. Change velocity or option."})"});

    RunSettings declined{5, -2, 20, 0, false};
    EXPECT_EQ(traceRun(declined, 0, false),
              std::vector<std::string>{
                  R"({"event":"question","message":"V source and V receiver with opposite signs. )"
                  R"(The only option: approaching and receding. Continue ?","answer":"no"})"});

    // Example C with one resume: the arrival after the full chart ends the run again.
    const std::vector<std::string> c = traceRun({-5, 0, 21, 1, true}, 1, false);
    EXPECT_EQ(c.front(), R"({"event":"start","option":1,"sourceStartX":595,"receiverStartX":595,)"
                         R"("chartScale":6,"pulsePeriod":3.9000000000000004})");
    EXPECT_EQ(c[1], R"({"event":"arrival","tick":0,"pulse":0,"offset":0})");
    int ends = 0, resumes = 0;
    for (const std::string& e : c) {
        ends += e.rfind(R"({"event":"end")", 0) == 0;
        resumes += e == R"({"event":"resume"})";
    }
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(resumes, 1);
}

TEST(TraceRun, FramesComeBeforeTheirTicksEvents) {
    const std::vector<std::string> e = traceRun({-5, 0, 20, 1, true}, 0, true);
    EXPECT_EQ(e[1], R"({"event":"frame","tick":0,"simTime":0,"sourceX":595,"receiverX":595,)"
                    R"("emittedCount":0,"markerRow":2,"wavefronts":[[595,0]]})");
    EXPECT_EQ(e[2], R"({"event":"arrival","tick":0,"pulse":0,"offset":0})");
    EXPECT_EQ(e[3].substr(0, 50), R"({"event":"frame","tick":1,"simTime":0.1,"sourceX":)");
    EXPECT_EQ(e.back().substr(0, 27), R"({"event":"end","tick":840,")");
    EXPECT_EQ(e[e.size() - 2], R"({"event":"stopRun","tick":840,"by":"chart"})");
}

TEST(TraceRun, SweepLine) {
    EXPECT_EQ(sweepLine({3, 3, 20, 2, true}, 2),
              R"({"source":3,"receiver":3,"frequency":20,"option":2,"events":[{"event":"refused",)"
              R"("message":"V source = V receiver and Option = approaching and recedind. Change )"
              R"(velocity or option."}]})");
}

}  // namespace
}  // namespace sonicle2::trace
