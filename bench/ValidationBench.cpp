// Time to rebuild a field's whole text by each validation kind and by custom rule sets that count,
// for texts of 10, 1,000 and 100,000 units. Linear growth shows as a constant rate of units per
// second across the three lengths (and as the fitted complexity N).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "util/NKBJson.h"
#include "validation/NKBCharacterValidation.h"
#include "validation/NKBTextValidator.h"

namespace {

// Typing that every kind has something to say about: words, a name with an apostrophe, numbers
// with a comma and dots, an address, a line break and an emoji.
std::u16string sampleText(int64_t length) {
    static const std::u16string pattern =
        u"john o'neil wrote 12,5 and -3.75. mail: a.b@c.d, ip 192.168.0.1\n\U0001F600 ok! ";
    std::u16string text;
    text.reserve(static_cast<size_t>(length));
    while (static_cast<int64_t>(text.size()) < length) {
        text += pattern;
    }
    text.resize(static_cast<size_t>(length));
    return text;
}

std::shared_ptr<const NKBCharacterValidator> rulesFrom(std::string_view jsonText) {
    const auto decoded = NKBJson::decode(jsonText);
    return decoded ? std::make_shared<const NKBCharacterValidator>(*decoded) : nullptr;
}

void validateText(benchmark::State& state, int32_t kind,
                  std::shared_ptr<const NKBCharacterValidator> rules) {
    const int64_t length = state.range(0);
    const std::u16string text = sampleText(length);
    for (auto _ : state) {
        // A fresh validator each time: the whole text is rebuilt, nothing resumed.
        NKBTextValidator validator;
        validator.setValidation(kind);
        validator.setLineType(2);
        validator.setValidator(rules);
        validator.validate(u"", text, static_cast<int32_t>(length), -1);
        benchmark::DoNotOptimize(validator.resultText().data());
    }
    state.SetItemsProcessed(state.iterations() * length);
    state.SetComplexityN(length);
}

void registerKind(const std::string& name, int32_t kind,
                  std::shared_ptr<const NKBCharacterValidator> rules = nullptr) {
    benchmark::RegisterBenchmark(("validate/" + name).c_str(), validateText, kind, std::move(rules))
        ->Arg(10)
        ->Arg(1'000)
        ->Arg(100'000)
        ->Complexity(benchmark::oN);
}

}  // namespace

int main(int argc, char** argv) {
    registerKind("Integer", NKBCharacterValidationInteger);
    registerKind("Decimal", NKBCharacterValidationDecimal);
    registerKind("Alphanumeric", NKBCharacterValidationAlphanumeric);
    registerKind("Name", NKBCharacterValidationName);
    registerKind("EmailAddress", NKBCharacterValidationEmailAddress);
    registerKind("IPAddress", NKBCharacterValidationIPAddress);
    registerKind("Sentence", NKBCharacterValidationSentence);
    registerKind("CustomWithoutRules", NKBCharacterValidationCustom);
    // The usual rule set: a few ranges and strings, nothing counted, every character judged.
    registerKind("CustomRanges", NKBCharacterValidationCustom, rulesFrom(R"({"rules": [
        {"conditions": [{"conditionOperator": 5, "conditionIntValue1": 48,
                         "conditionIntValue2": 57}], "action": 0},
        {"conditions": [{"conditionOperator": 7, "conditionStringValue": "abcdef"}], "action": 2},
        {"conditions": [{"conditionOperator": 7, "conditionStringValue": " .,@"}], "action": 0}],
        "otherCharacterAction": 1})"));
    // One full stop at most, no doubled units, digits upper-cased by the fallback to show a
    // replacement: every unit asks for an occurrence count.
    registerKind("CustomOccurrences", NKBCharacterValidationCustom, rulesFrom(R"({"rules": [
        {"conditions": [{"conditionOperator": 0, "conditionIntValue1": 46},
                        {"conditionOperator": 18, "conditionIntValue2": 1}], "action": 1},
        {"conditions": [{"conditionOperator": 19}], "action": 1},
        {"conditions": [{"conditionOperator": 17, "conditionIntValue2": 1000}], "action": 1}],
        "otherCharacterAction": 2})"));

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
