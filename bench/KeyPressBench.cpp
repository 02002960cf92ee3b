// One key press from the platform to the engine (the should-change decision, the platform's edit,
// validation, the correction and the report with its UTF-8 copy), side by side with the floor of
// a report: one UTF-16 to UTF-8 transcode of the same text, a malloc'd copy of it and its free.
// For every validation kind, fields of 1,000, 10,000 and 100,000 units, key presses at the end of
// the text and in its middle, edits that validation accepts and edits it corrects. Both are timed
// in thread CPU time in alternating batches; the counters give nanoseconds per key press, per
// floor and their ratio. Run with --benchmark_repetitions=9 for medians.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <nkb/nkb.h>
#include <nkb/nkb_inspect.h>

#include "platform/ApplicationScope.h"
#include "platform/TextInput.h"
#include "util/Utf.h"

namespace {

double threadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void freeText(char* text, int32_t /*start*/, int32_t /*end*/) {
    NKBFree(text);
}

struct Field {
    const char* name;
    std::string configuration;
    // The field's text is the start, then the pattern repeated to the field's length; it must come
    // out of validation unchanged.
    std::u16string start;
    std::u16string pattern;
    // A unit the kind keeps (typed, then deleted again) and one it refuses (typed and taken out
    // by the correction); an empty one skips that kind of edit.
    std::u16string accepted;
    std::u16string corrected;
    // Units that may stand on both sides of the caret without changing how the units around them
    // are judged.
    std::u16string_view plain;
    // The field cannot hold the text: it is pushed again before each key press (not timed).
    bool pushedEachTime = false;
};

// The configuration of custom rules, after the given settings.
std::string customRules(const std::string& rules, const std::string& settings = "") {
    std::string escaped;
    for (const char c : rules) {
        if (c == '\n') {
            continue;
        }
        if (c == '"') {
            escaped += '\\';
        }
        escaped += c;
    }
    return "{" + settings + R"("characterValidation": 8, "characterValidator": ")" + escaped +
           "\"}";
}

std::vector<Field> fields() {
    return {
        {"None", "{}", u"", u"abcdefghijklmnopqrstuvwxyz", u"b", u"",
         u"abcdefghijklmnopqrstuvwxyz"},
        {"Integer", R"({"characterValidation": 1})", u"", u"1234567890", u"5", u"x", u"0123456789"},
        {"Decimal", R"({"characterValidation": 2})", u"3.", u"1415926535", u"5", u"x",
         u"0123456789"},
        {"Alphanumeric", R"({"characterValidation": 3})", u"", u"abc123XYZ", u"b", u"!",
         u"abc123XYZ"},
        {"Name", R"({"characterValidation": 4})", u"", u"Anna Berg Carl Dahl Emma Fors ", u"b",
         u"1", u"abcdefghijklmnopqrstuvwxyz"},
        {"EmailAddress", R"({"characterValidation": 5})", u"a@", u"john.doe-smith_", u"b", u" ",
         u"abcdefghijklmnopqrstuvwxyz"},
        // An address holds 15 units at most: a longer text is pushed and corrected each time.
        {"IPAddress", R"({"characterValidation": 6})", u"192.168.100.123", u"4", u"", u"x",
         u"0123456789", true},
        // A multi-line field whose return key submits: a carriage return typed becomes a line
        // feed, which validation takes out.
        {"Sentence", R"({"characterValidation": 7, "lineType": 1})", u"",
         u"Hello there. This is fine. ", u"b", u"\r", u"abcdefghijklmnopqrstuvwxyz"},
        // A point at most once: the occurrences of the unit are counted.
        {"CustomOnePoint",
         customRules(
             R"({"rules": [{"conditions": [{"conditionOperator": 0, "conditionIntValue1": 46},
             {"conditionOperator": 18, "conditionIntValue2": 1}], "action": 1},
             {"conditions": [{"conditionOperator": 5, "conditionIntValue1": 48,
             "conditionIntValue2": 57}], "action": 0},
             {"conditions": [{"conditionOperator": 0, "conditionIntValue1": 46}], "action": 0}],
             "otherCharacterAction": 1})"),
         u"3.", u"1415926535", u"5", u".", u"0123456789"},
        // Every unit at most 100,000 times: every unit's occurrences are counted. Multi-line, its
        // return key submitting, as the sentence's field.
        {"CustomOccurrenceLimit",
         customRules(R"({"rules": [{"conditions": [{"conditionOperator": 18,
             "conditionIntValue2": 100000}], "action": 1}]})",
                     R"("lineType": 1, )"),
         u"", u"abcdefghijklmnopqrstuvwxyz", u"b", u"\r", u"abcdefghijklmnopqrstuvwxyz"},
    };
}

std::u16string fieldText(const Field& field, size_t length) {
    std::u16string text = field.start;
    while (text.size() < length) {
        text += field.pattern;
    }
    text.resize(length);
    // End on a plain unit, so that a unit typed at the end is judged like one in the middle.
    while (!text.empty() && field.plain.find(text.back()) == std::u16string_view::npos) {
        text.pop_back();
    }
    return text;
}

// The first caret at or after the middle with plain units on both sides.
size_t middleCaret(const Field& field, const std::u16string& text) {
    size_t caret = text.size() / 2;
    const auto plain = [&](size_t i) {
        return field.plain.find(text[i]) != std::u16string_view::npos;
    };
    while (caret + 1 < text.size() && !(plain(caret - 1) && plain(caret))) {
        ++caret;
    }
    return caret;
}

// The floor: what any report of the text must do at least.
void reportFloor(std::u16string_view text, std::string& buffer) {
    const auto length = Utf::toUtf8Replacing(text, buffer);
    auto* const copy = static_cast<char*>(std::malloc(*length + 1));
    std::memcpy(copy, buffer.data(), *length + 1);
    benchmark::DoNotOptimize(copy);
    std::free(copy);
}

void keyPress(benchmark::State& state, const Field& field, bool middle, bool corrected) {
    platform::ApplicationScope scope;
    NKBInitialize(freeText, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    NKBEnableUpdates();
    const std::u16string text = fieldText(field, static_cast<size_t>(state.range(0)));
    const std::string utf8 = *Utf::toUtf8(text);
    NKBShowKeyboard(utf8.c_str(), 0, 0, field.configuration.c_str());
    scope.application().mainQueue().runFor(1);
    auto& view = *static_cast<platform::TextInput*>(NKBInspectCurrentView());
    const auto caret = static_cast<int64_t>(middle ? middleCaret(field, text) : text.size());
    view.select(caret, caret);

    const std::u16string& typed = corrected ? field.corrected : field.accepted;
    // One round: a corrected unit is taken out again by validation; an accepted one is deleted.
    const int32_t pressesPerRound = corrected ? 1 : 2;
    const auto round = [&] {
        view.insertText(typed);
        if (!corrected) {
            view.deleteBackward();
        }
    };
    const auto pushBack = [&] {
        if (field.pushedEachTime) {
            view.setText(text);
            view.select(caret, caret);
        }
    };
    pushBack();
    round();  // the first validation of the field's text is not a key press of the steady state
    if (view.text() != text && !field.pushedEachTime) {
        state.SkipWithError("the field's text does not come out of validation unchanged");
        return;
    }

    const int32_t batch = std::max<int32_t>(1, 100'000 / static_cast<int32_t>(text.size()));
    std::string floorBuffer;
    double pressSeconds = 0;
    double floorSeconds = 0;
    int64_t presses = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < batch; ++i) {
            pushBack();
            const double start = threadSeconds();
            round();
            pressSeconds += threadSeconds() - start;
        }
        presses += int64_t{batch} * pressesPerRound;
        const double start = threadSeconds();
        for (int32_t i = 0; i < batch * pressesPerRound; ++i) {
            reportFloor(text, floorBuffer);
        }
        floorSeconds += threadSeconds() - start;
    }
    state.counters["press_ns"] = pressSeconds * 1e9 / static_cast<double>(presses);
    state.counters["floor_ns"] = floorSeconds * 1e9 / static_cast<double>(presses);
    state.counters["ratio"] = pressSeconds / floorSeconds;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Field> all = fields();
    for (const Field& field : all) {
        for (const bool middle : {false, true}) {
            for (const bool corrected : {false, true}) {
                if ((corrected ? field.corrected : field.accepted).empty()) {
                    continue;
                }
                const std::string name = std::string("keyPress/") + field.name +
                                         (middle ? "/middle" : "/end") +
                                         (corrected ? "/corrected" : "/accepted");
                benchmark::RegisterBenchmark(name.c_str(),
                                             [&field, middle, corrected](benchmark::State& state) {
                                                 keyPress(state, field, middle, corrected);
                                             })
                    ->Arg(1'000)
                    ->Arg(10'000)
                    ->Arg(100'000)
                    ->MinTime(0.05)
                    ->Unit(benchmark::kMicrosecond);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
