// One key press from the platform to the engine: the should-change decision, the platform's
// edit, re-validation of the whole text, the correction and the report with its UTF-8 copy.
// Measured in fields of 10, 1,000 and 10,000 units; the cost grows with the field, since every
// edit re-validates the whole text.
#include <benchmark/benchmark.h>

#include <string>

#include <nkb/nkb.h>
#include <nkb/nkb_inspect.h>

#include "platform/ApplicationScope.h"
#include "platform/TextInput.h"

namespace {

void freeText(char* text, int32_t /*start*/, int32_t /*end*/) {
    NKBFree(text);
}

void keyPress(benchmark::State& state, const char* configuration) {
    platform::ApplicationScope scope;
    NKBInitialize(freeText, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    NKBEnableUpdates();
    const std::string text(static_cast<size_t>(state.range(0)), 'a');
    NKBShowKeyboard(text.c_str(), 0, 0, configuration);
    scope.application().mainQueue().runFor(1);
    auto& view = *static_cast<platform::TextInput*>(NKBInspectCurrentView());
    view.select(static_cast<int64_t>(text.size()), static_cast<int64_t>(text.size()));

    for (auto _ : state) {
        // A letter and a delete keep the field's length; each is one edit.
        view.insertText(u"b");
        view.deleteBackward();
    }
    state.SetItemsProcessed(2 * state.iterations());
}

void BM_KeyPressWithoutValidation(benchmark::State& state) {
    keyPress(state, "{}");
}
void BM_KeyPressSentence(benchmark::State& state) {
    keyPress(state, "{\"characterValidation\": 7, \"emojisAllowed\": false}");
}
// Counts each unit's occurrences (blocks past 100,000, so nothing is blocked here).
void BM_KeyPressCustomRules(benchmark::State& state) {
    keyPress(state,
             "{\"characterValidation\": 8, \"characterValidator\": \"{\\\"rules\\\": "
             "[{\\\"conditions\\\": [{\\\"conditionOperator\\\": 18, "
             "\\\"conditionIntValue2\\\": 100000}], \\\"action\\\": 1}]}\"}");
}

BENCHMARK(BM_KeyPressWithoutValidation)->RangeMultiplier(10)->Range(10, 10'000);
BENCHMARK(BM_KeyPressSentence)->RangeMultiplier(10)->Range(10, 10'000);
BENCHMARK(BM_KeyPressCustomRules)->RangeMultiplier(10)->Range(10, 10'000);

}  // namespace

BENCHMARK_MAIN();
