// What the declarations refuse under --strict: each @ts-expect-error must meet an error, so a
// declaration that grows too loose fails the check. Type-checked only, never run.
import {CharacterAction, ConditionOperator, KeyboardType, load, NativeKeyboard} from './nkb-keyboard.js';

export async function refused(): Promise<NativeKeyboard> {
  const keyboard = await load({updates: false});
  // @ts-expect-error a keyboard type is one of KeyboardType's values
  keyboard.show('', 0, 0, {keyboardType: 9});
  // @ts-expect-error settings have no "validaton"
  keyboard.show('', 0, 0, {validaton: 1});
  // @ts-expect-error the rules are objects, not a JSON string
  keyboard.show('', 0, 0, {customRules: '{"rules": []}'});
  // @ts-expect-error a condition needs its operator
  keyboard.show('', 0, 0, {customRules: {rules: [{conditions: [{value1: 1}], action: CharacterAction.Allow}]}});
  // @ts-expect-error the text is a string
  keyboard.updateText(5, 0, 0);
  // @ts-expect-error no such event
  keyboard.on('changed', () => {});
  // @ts-expect-error the height is a number, not a BigInt
  keyboard.on('height', (pixels: bigint) => pixels);
  // @ts-expect-error the text listener gets a string
  keyboard.on('text', (text: number) => text);
  // @ts-expect-error the marked range may be null
  keyboard.on('composition', (marked) => marked.start);
  // @ts-expect-error a declared field needs its id
  keyboard.declareFields([{x: 0, y: 0, width: 1, height: 1}]);
  // @ts-expect-error the constants are read-only
  KeyboardType.Url = 4;
  // What is allowed: a full field, and the events' values used as they are typed.
  keyboard.show('ab', 0, 2, {keyboardType: KeyboardType.Url, characterLimit: 2, customRules: {
    rules: [{conditions: [{operator: ConditionOperator.RepeatsPrevious}], action: CharacterAction.Block}],
  }});
  keyboard.on('height', (pixels) => pixels.toFixed(0));
  keyboard.on('composition', (marked) => marked?.end);
  keyboard.on('fieldTapped', (id) => id + 1);
  keyboard.on('hardwareKeyboard', (connected) => !connected)();
  return keyboard;
}
