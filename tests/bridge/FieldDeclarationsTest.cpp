// The engine's field declarations as the bridge reads them, and the traits a declared field's
// input takes: the same that the engine's show of that field gives the bridge's input.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nkb/nkb.h>

#include "bridge/NKBFieldDeclarations.h"
#include "bridge/NKBHiddenInputs.h"
#include "bridge/NKBNativeKeyboard.h"
#include "bridge/NKBNativeKeyboardConfiguration.h"
#include "platform/ApplicationScope.h"
#include "platform/TextView.h"
#include "tests/bridge/NKBNativeKeyboardTestPeer.h"

namespace {

std::u16string widen(std::string_view ascii) {
    return {ascii.begin(), ascii.end()};
}

std::vector<platform::DeclaredField> declare(std::string_view ascii) {
    return NKBFieldDeclarations::fromJSONText(widen(ascii));
}

std::vector<int32_t> idsOf(const std::vector<platform::DeclaredField>& fields) {
    std::vector<int32_t> ids;
    for (const auto& field : fields) {
        ids.push_back(field.id);
    }
    return ids;
}

TEST(FieldDeclarations, ReadsEachFieldOfTheArray) {
    const auto fields = declare(R"([
        {"id": 7, "x": 20.5, "y": 40, "width": 350, "height": 44, "label": "User name",
         "configuration": {"autofillType": 1, "returnKeyType": 2}},
        {"id": -3, "x": 0, "y": 100, "width": 10, "height": 20, "label": "Mot de passe \u00e9",
         "configuration": {"autofillType": 2, "secure": true}}])");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].id, 7);
    EXPECT_EQ(fields[0].frame, (platform::Rect{20.5, 40, 350, 44}));
    EXPECT_EQ(fields[0].label, u"User name");
    EXPECT_EQ(fields[0].traits.contentType, "username");
    EXPECT_EQ(fields[0].traits.returnKey, platform::ReturnKeyTypeSend);
    EXPECT_EQ(fields[1].id, -3);
    EXPECT_EQ(fields[1].label, u"Mot de passe \u00e9");
    EXPECT_TRUE(fields[1].traits.secure);
    EXPECT_EQ(fields[1].traits.contentType, "password");
}

// A declaration is the engine's whole list: anything that is not a list declares no field, so
// that it clears the last one rather than half-keeping it.
TEST(FieldDeclarations, AnythingButAnArrayDeclaresNone) {
    for (const char* text :
         {"", "null", "not json", "{\"id\": 1}", "[", "[{\"id\": 1}] x", "7", "\"[]\"", "[]"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(declare(text).empty());
    }
}

TEST(FieldDeclarations, SkipsElementsWithoutAnIntegerIdAndRepeatedIds) {
    const auto fields = declare(R"([1, null, "id", [], {}, {"id": "2"}, {"id": 3.5},
        {"id": true}, {"id": null}, {"id": 2147483648}, {"id": -2147483649},
        {"id": 18446744073709551615}, {"id": 2147483647}, {"id": -2147483648}, {"id": 5},
        {"id": 5, "label": "second"}, {"id": 0}])");
    EXPECT_EQ(idsOf(fields), (std::vector<int32_t>{2147483647, -2147483648, 5, 0}));
    ASSERT_EQ(fields.size(), 4u);
    EXPECT_EQ(fields[2].label, u"") << "the first element with an id counts";
}

// Each field's configuration is kept by its id and names that field, whatever "fieldId" the
// engine wrote into it; of a repeated id the first element's counts, as for the fields.
TEST(FieldDeclarations, EachFieldsConfigurationNamesItsField) {
    const auto declaration = NKBFieldDeclarations::read(
        widen(R"([{"id": 4, "configuration": {"characterValidation": 1, "fieldId": 9}},)"
              R"( {"id": 4, "configuration": {"characterLimit": 3}}, {"id": 6}])"));
    EXPECT_EQ(idsOf(declaration.fields), (std::vector<int32_t>{4, 6}));
    ASSERT_EQ(declaration.configurations.size(), 2U);
    const auto& first = *declaration.configurations.at(4);
    EXPECT_EQ(first.fieldId(), 4);
    EXPECT_EQ(first.characterValidation(), 1);
    EXPECT_EQ(first.characterLimit(), 0);
    EXPECT_EQ(declaration.configurations.at(6)->fieldId(), 6);
}

// Values of the wrong type never fail the element: the field is still declared, with the value
// at its default, so the engine's other fields keep working.
TEST(FieldDeclarations, WrongTypesAndSizesFallBackToDefaults) {
    const auto fields = declare(R"([{"id": 1, "x": "left", "y": null, "width": -5,
        "height": [3], "label": 12, "configuration": "{\"secure\": true}"},
        {"id": 2, "x": -10, "y": -20, "width": 1e300, "height": 0,
         "configuration": [1]}])");
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].frame, (platform::Rect{0, 0, 0, 0}));
    EXPECT_EQ(fields[0].label, u"");
    EXPECT_EQ(fields[0].traits, NKBHiddenInputs::traitsFor(NKBNativeKeyboardConfiguration()));
    EXPECT_EQ(fields[1].frame, (platform::Rect{-10, -20, 1e300, 0}));
    EXPECT_EQ(fields[1].traits, fields[0].traits);
}

// The input laid over a declared field must raise the keyboard the field's show will want, or
// the keyboard would change under the player's fingers when the show comes: for each
// configuration the declared traits are those the show gives the bridge's input.
TEST(FieldDeclarations, TraitsAreThoseTheShowGivesTheInput) {
    const char* configurations[] = {
        R"({})",
        R"({"autofillType": 1, "hasNext": true})",
        R"({"autofillType": 2, "secure": true})",
        R"({"autofillType": 3, "secure": true, "autocorrection": true})",
        R"({"autofillType": 4, "keyboardType": 4})",
        R"({"keyboardType": 4, "characterValidation": 1, "returnKeyType": 1})",
        R"({"keyboardType": 7, "autocapitalizationType": 0, "returnKeyType": 3})",
        R"({"keyboardType": 99, "autocapitalizationType": 99, "returnKeyType": 99})",
        R"({"lineType": 1, "autocorrection": true, "autocapitalizationType": 3})",
        R"({"lineType": 2, "autocorrection": true, "richTextEditing": true})",
        R"({"lineType": 2, "autofillType": 1})",
    };
    for (const char* configuration : configurations) {
        SCOPED_TRACE(configuration);
        platform::ApplicationScope scope;
        NKBInitialize(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                      nullptr);
        NKBEnableUpdates();
        NKBShowKeyboard("", 0, 0, configuration);
        scope.application().mainQueue().runFor(1);

        const auto controller = NKBNativeKeyboard::getInstance();
        const platform::TextInput& input = NKBNativeKeyboardTestPeer::currentView(*controller);
        const auto fields =
            declare(std::string(R"([{"id": 1, "configuration": )") + configuration + "}]");
        ASSERT_EQ(fields.size(), 1u);
        const platform::FieldTraits& traits = fields[0].traits;
        EXPECT_EQ(traits.keyboardType, input.keyboardType());
        EXPECT_EQ(traits.autocorrection, input.autocorrectionType());
        EXPECT_EQ(traits.autocapitalization, input.autocapitalizationType());
        EXPECT_EQ(traits.returnKey, input.returnKeyType());
        EXPECT_EQ(traits.secure, input.isSecureTextEntry());
        EXPECT_EQ(traits.contentType, input.textContentType());
        EXPECT_EQ(traits.multiline, dynamic_cast<const platform::TextView*>(&input) != nullptr);
    }
}

}  // namespace
