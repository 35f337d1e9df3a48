/*
 * Builds problem texts with a two-byte mark where an input's name belongs, and later swaps the
 * marks for one front end's names. The reader and the writer of marks must agree on the byte after
 * kMark, the field's number plus one.
 */
#include "answers/problem.h"

namespace {

// Marks are a control character and the field's number: typed text never
// holds one (messages quote it escaped), nor do the tables' names.
constexpr char kMark = '\x01';

std::string replaced(const std::string& text, size_t from, FieldNames names) {
    std::string out;
    for (size_t i = from; i < text.size(); ++i) {
        if (text[i] == kMark && i + 1 < text.size()) {
            const int f = static_cast<unsigned char>(text[++i]) - 1;
            // A field without a name loses both bytes of its mark; the text around it stays.
            if (f >= 0 && f < kFieldCount && names[f]) out += names[f];
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string field_mark(Field field) {
    return {kMark, static_cast<char>(static_cast<int>(field) + 1)};
}

Problem field_problem(Field field, const std::string& rest) {
    return {field, field_mark(field) + rest};
}

std::string problem_text(const Problem& problem, FieldNames names) {
    return replaced(problem.text, 0, names);
}

std::string problem_text_led(const Problem& problem, FieldNames names) {
    const std::string own = field_mark(problem.field);
    const char* name = names[static_cast<int>(problem.field)];
    if (problem.field == Field::none || !name || problem.text.compare(0, own.size(), own) != 0)
        return replaced(problem.text, 0, names);
    // The text's own colon and blank are skipped, since the name brings its own: ": no place"
    // becomes "place: no place", not "place: : no place".
    size_t rest = own.size();
    if (rest < problem.text.size() && problem.text[rest] == ':') ++rest;
    if (rest < problem.text.size() && problem.text[rest] == ' ') ++rest;
    return std::string(name) + ": " + replaced(problem.text, rest, names);
}
