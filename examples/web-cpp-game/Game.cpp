// A small C++ game for the web that draws two text fields on its canvas and edits them with the
// phone's keyboard through the bridge's C ABI. It declares where it draws its fields, so that the
// player's first tap on one raises the keyboard; the bridge names the tapped field and the game
// shows the keyboard for it; every validated edit comes back through the text callback, return
// moves on (done). Each callback is printed as a line, which the page shows as the game's log.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include <nkb/nkb.h>
#include <nkb/nkb_web.h>

namespace {

// The canvas's drawing, in JavaScript.
// clang-format off
EM_JS(void, drawBackground, (int width, int height), {
    const context = document.querySelector('#game').getContext('2d');
    context.fillStyle = '#1d2030';
    context.fillRect(0, 0, width, height);
    context.fillStyle = '#8fd';
    context.font = 'bold 20px sans-serif';
    context.fillText('C++ game', 20, 36);
});

EM_JS(void, drawField,
      (const char* label, const char* text, int x, int y, int width, int height, int active), {
    const context = document.querySelector('#game').getContext('2d');
    context.fillStyle = '#aab';
    context.font = '13px sans-serif';
    context.fillText(UTF8ToString(label), x, y - 6);
    context.fillStyle = active ? '#2b3350' : '#252838';
    context.fillRect(x, y, width, height);
    context.strokeStyle = active ? '#8fd' : '#445';
    context.strokeRect(x + 0.5, y + 0.5, width - 1, height - 1);
    context.fillStyle = '#eef';
    context.font = '17px sans-serif';
    UTF8ToString(text).split('\n').forEach(
        (line, row) => context.fillText(line, x + 8, y + 24 + row * 22));
});
// clang-format on

struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool contains(double pointX, double pointY) const {
        return pointX >= x && pointX <= x + width && pointY >= y && pointY <= y + height;
    }
};

struct Field {
    const char* label;
    const char* configuration;  // The JSON object of NKBShowKeyboard.
    Rect box;
    std::string text;  // UTF-8, as the bridge reports it.
};

// The length of UTF-8 text in UTF-16 units, the bridge's unit for positions.
int32_t utf16Length(std::string_view text) {
    int32_t units = 0;
    for (const char byte : text) {
        const auto value = static_cast<unsigned char>(byte);
        if ((value & 0xC0) != 0x80) {
            units += value >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

// The text as a quoted literal for the log: quotation marks, backslashes and line breaks escaped.
std::string quoted(std::string_view text) {
    std::string literal = "\"";
    for (const char character : text) {
        if (character == '"' || character == '\\') {
            literal += '\\';
            literal += character;
        } else if (character == '\n') {
            literal += "\\n";
        } else {
            literal += character;
        }
    }
    return literal + "\"";
}

class Game {
  public:
    static Game& shared() {
        static Game game;
        return game;
    }

    void start() {
        NKBWebStart();
        NKBInitialize(&Game::onText, &Game::onShow, &Game::onHide, &Game::onDone, nullptr,
                      &Game::onCancel, &Game::onDelete, &Game::onHeight, &Game::onHardwareKeyboard);
        NKBSetFieldTappedCallback(&Game::onFieldTapped);
        NKBEnableUpdates();
        // A press on the canvas keeps the focus in the keyboard's input (its default would take
        // it); the release is a tap beside the declared fields (a tap on one reaches the bridge's
        // input over it).
        emscripten_set_mousedown_callback(
            "#game", nullptr, EM_TRUE,
            [](int, const EmscriptenMouseEvent*, void*) -> EM_BOOL { return EM_TRUE; });
        emscripten_set_mouseup_callback(
            "#game", nullptr, EM_TRUE,
            [](int, const EmscriptenMouseEvent* event, void*) -> EM_BOOL {
                shared().tap(event->targetX, event->targetY);
                return EM_TRUE;
            });
        layout();
        draw();
    }

  private:
    void layout() {
        int width = 0;
        int height = 0;
        emscripten_get_canvas_element_size("#game", &width, &height);
        fields_[0].box = {20, 70, width - 40, 40};
        fields_[1].box = {20, 150, width - 40, 130};
        declareFields();
    }

    // Where the fields are drawn (the canvas's pixels), their labels and their configurations; a
    // field's id is its index.
    void declareFields() const {
        std::string json = "[";
        for (size_t index = 0; index < fields_.size(); ++index) {
            const Field& field = fields_[index];
            json += (index == 0 ? "" : ",") + std::string("{\"id\": ") + std::to_string(index) +
                    ", \"x\": " + std::to_string(field.box.x) +
                    ", \"y\": " + std::to_string(field.box.y) +
                    ", \"width\": " + std::to_string(field.box.width) +
                    ", \"height\": " + std::to_string(field.box.height) +
                    ", \"label\": " + quoted(field.label) +
                    ", \"configuration\": " + field.configuration + "}";
        }
        NKBDeclareFields((json + "]").c_str());
    }

    // A tap at a point in CSS pixels of the canvas.
    void tap(long cssX, long cssY) {
        int width = 0;
        int height = 0;
        double cssWidth = 0;
        double cssHeight = 0;
        emscripten_get_canvas_element_size("#game", &width, &height);
        emscripten_get_element_css_size("#game", &cssWidth, &cssHeight);
        const double x = cssWidth > 0 ? static_cast<double>(cssX) * width / cssWidth : 0;
        const double y = cssHeight > 0 ? static_cast<double>(cssY) * height / cssHeight : 0;
        for (int index = 0; index < static_cast<int>(fields_.size()); ++index) {
            if (fields_[static_cast<size_t>(index)].box.contains(x, y)) {
                focus(index);
                return;
            }
        }
        focus(-1);
    }

    // Shows the keyboard for a field (its caret at the end), or hides it for -1.
    void focus(int index) {
        if (index == active_) {
            return;
        }
        active_ = index;
        if (index < 0) {
            NKBHideKeyboard();
        } else {
            const Field& field = fields_[static_cast<size_t>(index)];
            const int32_t end = utf16Length(field.text);
            NKBShowKeyboard(field.text.c_str(), end, end, field.configuration);
        }
        draw();
    }

    void draw() const {
        int width = 0;
        int height = 0;
        emscripten_get_canvas_element_size("#game", &width, &height);
        drawBackground(width, height);
        for (size_t index = 0; index < fields_.size(); ++index) {
            const Field& field = fields_[index];
            drawField(field.label, field.text.c_str(), field.box.x, field.box.y, field.box.width,
                      field.box.height, static_cast<int>(index) == active_ ? 1 : 0);
        }
    }

    static void log(const std::string& line) { std::puts(line.c_str()); }

    static void onText(char* text, int32_t selectionStart, int32_t selectionEnd) {
        Game& game = shared();
        const std::string value = text != nullptr ? text : "";
        NKBFree(text);  // The buffer is the game's: done with it.
        log("onTextEditUpdate " + quoted(value) + " " + std::to_string(selectionStart) + " " +
            std::to_string(selectionEnd));
        if (game.active_ >= 0) {
            game.fields_[static_cast<size_t>(game.active_)].text = value;
            game.draw();
        }
    }

    static void onShow() { log("onKeyboardShow"); }

    static void onHide() { log("onKeyboardHide"); }

    // Return: on to the next field, or the keyboard away after the last one.
    static void onDone() {
        log("onKeyboardDone");
        Game& game = shared();
        const int next = game.active_ + 1;
        game.focus(next < static_cast<int>(game.fields_.size()) ? next : -1);
    }

    static void onCancel() {
        log("onKeyboardCancel");
        Game& game = shared();
        game.active_ = -1;
        game.draw();
    }

    static void onDelete(int32_t key) { log("onKeyboardDelete " + std::to_string(key)); }

    static void onHeight(uint64_t pixels) {
        log("onKeyboardHeightChanged " + std::to_string(pixels));
    }

    static void onHardwareKeyboard(int32_t connected) {
        log("onHardwareKeyboardChanged " + std::to_string(connected));
    }

    static void onFieldTapped(int32_t fieldId) {
        log("onFieldTapped " + std::to_string(fieldId));
        Game& game = shared();
        if (fieldId >= 0 && fieldId < static_cast<int32_t>(game.fields_.size())) {
            game.focus(fieldId);
        }
    }

    std::array<Field, 2> fields_{{
        {"Name",
         R"({"characterValidation": 4, "autocapitalizationType": 2, "hasNext": true})",
         {},
         ""},
        {"Message", R"({"lineType": 1, "characterLimit": 60, "emojisAllowed": true})", {}, ""},
    }};
    int active_ = -1;
};

}  // namespace

int main() {
    Game::shared().start();
    // The runtime stays after main: the bridge's updates and the page's events drive the game.
    return 0;
}
