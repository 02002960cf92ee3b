// Decodes arbitrary bytes as a keyboard configuration, once as UTF-8 and once as UTF-16, and runs
// any custom rules it yields over the same bytes read as a text. Nothing may crash, hang or leak.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "bridge/NKBNativeKeyboardConfiguration.h"
#include "util/NKBJson.h"
#include "util/Utf.h"
#include "validation/NKBCharacterValidation.h"
#include "validation/NKBTextValidator.h"

namespace {

void exercise(const NKBNativeKeyboardConfiguration& configuration, std::u16string_view text) {
    NKBTextValidator validator;
    validator.setValidation(configuration.characterValidator()
                                ? NKBCharacterValidationCustom
                                : configuration.characterValidation());
    validator.setLineType(configuration.lineType());
    validator.setValidator(configuration.characterValidator());
    validator.validate(text, text, configuration.characterLimit(), configuration.keyboardType());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::u16string units(size / 2, u'\0');
    for (size_t i = 0; i < units.size(); ++i) {
        units[i] = static_cast<char16_t>(data[2 * i] | (data[2 * i + 1] << 8));
    }

    if (const auto json = NKBJson::decode(bytes)) {
        exercise(NKBNativeKeyboardConfiguration(*json), Utf::toUtf16Replacing(bytes));
    }
    if (const auto configuration = NKBNativeKeyboardConfiguration::fromJSONText(units)) {
        exercise(*configuration, units);
    }
    return 0;
}
