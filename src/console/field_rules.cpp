// The settings of every field typed through field_editor.
#include "console/console.h"

namespace console {
namespace {

// FieldRules keeps just a view of the keys, so the text behind it must outlive the rules, as a
// literal does.
constexpr std::string_view Digits = "0123456789";
// The counter index also takes the separators of a tape counter or a time.
constexpr std::string_view CounterKeys = "./0123456789:";

// With erase form A, Backspace after "199" sets FieldPos from 4 to 3 and leaves "19"; the same
// cycle then waits for the third digit.
FieldRules digit_field(RefusedKey refused, FieldEnd end) {
  FieldRules rules;
  rules.taken = Digits;
  rules.refused = refused;
  rules.erase = EraseForm::A;
  rules.end = end;
  return rules;
}

// The empty key set stays, so any printable character is taken, and erase form B stays as well.
FieldRules text_field(FieldEnd end, std::vector<WarningBeep> warnings, bool beep_when_empty) {
  FieldRules rules;
  rules.end = end;
  rules.warnings = std::move(warnings);
  rules.beep_on_empty_backspace = beep_when_empty;
  return rules;
}

}  // namespace

FieldRules title_field_rules() {
  FieldRules rules = text_field(FieldEnd::FullFieldWait, {}, true);
  rules.letter_case = FieldCase::Upper;
  // The beep comes before the key is looked at, so from position 39 on even Enter and Backspace
  // sound it.
  rules.beep_every_key_above = 38;
  return rules;
}

FieldRules artist_field_rules() {
  FieldRules rules = text_field(FieldEnd::AtLastCharacter, {{27, 1}}, true);
  rules.echo = FieldEcho::WholeText;
  return rules;
}

FieldRules year_field_rules() {
  return digit_field(RefusedKey::Beep, FieldEnd::OnKeyAfterLast);
}

// Unlike the year, a full field here ignores a key that is not a digit and ends only on a further
// digit or Enter.
FieldRules running_time_field_rules() {
  return digit_field(RefusedKey::Ignore, FieldEnd::OnTakenKeyAfterLast);
}

FieldRules counter_index_field_rules() {
  FieldRules rules = digit_field(RefusedKey::Ignore, FieldEnd::OnTakenKeyAfterLast);
  rules.taken = CounterKeys;
  return rules;
}

// Letters are raised because catalogue::find_rating compares exactly: "pg-13" has to arrive as
// "PG-13".
FieldRules rating_field_rules() {
  FieldRules rules;
  rules.letter_case = FieldCase::Upper;
  rules.erase = EraseForm::A;
  rules.end = FieldEnd::OnKeyAfterLast;
  rules.echo = FieldEcho::WholeText;
  return rules;
}

FieldRules short_description_field_rules() {
  return text_field(FieldEnd::AtLastCharacter, {{72, 1}, {75, 2}}, true);
}

// Once the last character is in, Backspace no longer erases: the wait beeps at every key but
// Enter.
FieldRules vertical_line_field_rules() {
  return text_field(FieldEnd::AtLastThenWaitForEnter, {{19, 1}}, false);
}

FieldRules horizontal_line_field_rules() {
  return text_field(FieldEnd::AtLastThenWaitForEnter, {{49, 1}}, true);
}

// Digits and one decimal point only: no sign, exponent or other form can reach the record.
FieldRules cost_field_rules() {
  FieldRules rules = text_field(FieldEnd::AtLastCharacter, {{7, 1}}, true);
  rules.taken = "0123456789.";
  // The check looks at the current text, so a second point beeps, but one erased with Backspace
  // can be typed again.
  rules.taken_once = '.';
  rules.refused = RefusedKey::Beep;
  rules.echo = FieldEcho::WholeText;
  return rules;
}

FieldRules added_description_line_rules() {
  return text_field(FieldEnd::AtLastCharacter, {{19, 1}}, false);
}

// Built on the rules for an added line, so a change to the warning or the ending there applies
// here too.
FieldRules changed_description_line_rules() {
  FieldRules rules = added_description_line_rules();
  rules.echo = FieldEcho::WholeText;
  return rules;
}

}  // namespace console
