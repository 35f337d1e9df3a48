/*
 * Turns what a person types into a printer model index, and runs the chart's print job for a
 * model. The lookup works in stages: a short number is an index, then names are compared by case
 * only, and then spelling is compared without spaces and punctuation. A stage that settles the
 * matter ends the search; several candidates or none give -1 and a problem that names models. The
 * job is built whole in memory before any of it reaches the sink. Its failure text is made by the
 * same function that is offered to other callers.
 */
#include "answers/print_job.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

#include "answers/formats.h"
#include "print/engine.h"
#include "print/printer_defs.h"
#include "print/printer_names.h"

namespace {

constexpr int kMostNamesShown = 8;

// Changes case only; spaces and punctuation stay, so "FX-80" and "FX80" still differ here. The
// cast to unsigned char is needed because tolower is undefined for negative values.
std::string folded(const std::string& text) {
    std::string out = text;
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Letters and digits only, in lower case: "Epson FX-80" and "fx80" meet as
// "epsonfx80" and "fx80".
std::string squeezed(const std::string& text) {
    std::string out;
    for (char c : text)
        if (std::isalnum(static_cast<unsigned char>(c))) out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Strips blanks only, not tabs. Text of nothing but blanks gives "".
std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Edits (insert, delete, replace) from a to b.
size_t edit_distance(const std::string& a, const std::string& b) {
    // One row is enough: after round i, row[j] is the number of edits from the first i characters
    // of a to the first j of b. The starting row is the cost of building b from nothing, j
    // inserts.
    std::vector<size_t> row(b.size() + 1);
    for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= b.size(); ++j) {
            // The old row[j] is the next column's diagonal, so it is saved before it is
            // overwritten.
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// Edits from `word` to the nearest stretch of `text` (any start, any end).
size_t edits_within(const std::string& word, const std::string& text) {
    // The zeros let a match start anywhere in `text` at no cost, and the minimum over the last row
    // lets it end anywhere. So "nx1000" within "starnx1000" costs 0, where edit_distance would
    // count 4.
    std::vector<size_t> row(text.size() + 1, 0);
    for (size_t i = 1; i <= word.size(); ++i) {
        size_t diagonal = row[0];
        row[0] = i;
        for (size_t j = 1; j <= text.size(); ++j) {
            const size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (word[i - 1] == text[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return *std::min_element(row.begin(), row.end());
}

// The words of a name, each squeezed: "Star NX1000" gives "star", "nx1000".
std::vector<std::string> squeezed_words(const std::string& text) {
    // The last word is always the one being filled. A run of separators opens just one new word,
    // and an empty one left at the end is dropped, so text without letters or digits gives no
    // words.
    std::vector<std::string> words(1);
    for (char c : text) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            words.back() += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        else if (!words.back().empty())
            words.emplace_back();
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

// Up to kMostNamesShown model names in double quotes, " ..." after them when there are more.
std::string name_list(const std::vector<int>& models) {
    std::string text;
    for (size_t i = 0; i < models.size(); ++i) {
        if (i == kMostNamesShown) return text + " ...";
        text += (i > 0 ? ", " : "") + quoted(printer_name(models[i]));
    }
    return text;
}

}  // namespace

int printer_for_typed(const std::string& typed, Problem& problem) {
    const std::string name = trimmed(typed);
    const bool digits = std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    // At most three digits, so stoi can't overflow. all_of is true for empty text, hence the
    // separate test. Such a number is only ever an index: "007" is model 7, and one past the end
    // is refused without a search of the names.
    if (!name.empty() && name.size() <= 3 && digits) {
        const int index = std::stoi(name);
        if (index < kPrinterCount) return index;
        problem = field_problem(Field::print, ": no printer model " + name + "; the indexes are 0.." +
                                                  std::to_string(kPrinterCount - 1));
        return -1;
    }
    const std::string key = folded(name);
    std::vector<int> holding;
    for (int i = 0; i < kPrinterCount && !key.empty(); ++i) {
        const std::string model = folded(printer_name(i));
        // A whole name wins even when earlier models hold it as a part, so the loop must see every
        // model before `holding` is judged. An empty key would be part of every name; it skips
        // both loops and ends in the plain refusal.
        if (model == key) return i;
        if (model.find(key) != std::string::npos) holding.push_back(i);
    }
    if (holding.size() == 1) return holding.front();
    if (holding.size() > 1) {
        problem = field_problem(Field::print, ": " + quoted(typed) + " is part of " + std::to_string(holding.size()) +
                                                  " model names (" + name_list(holding) +
                                                  "); give the whole name or the index");
        return -1;
    }
    // Nothing holds it as typed. The same name but for case, spaces and
    // punctuation is the model; otherwise suggested, nearest first: the names
    // that hold it so, those that hold each of its words when it has several
    // (each a slip or two away at most, by its length), those a few slips
    // away as a whole.
    const std::string bare = squeezed(name);
    const std::vector<std::string> words = squeezed_words(name);
    std::vector<std::pair<size_t, int>> close;
    // Two edits, or a quarter of the length when that is more: 9 characters allow 2, 12 allow 3.
    const size_t allowed = std::max<size_t>(2, bare.size() / 4);
    for (int i = 0; i < kPrinterCount && !bare.empty(); ++i) {
        const std::string model = squeezed(printer_name(i));
        if (model == bare) return i;
        if (model.find(bare) != std::string::npos) {
            close.push_back({0, i});
            continue;
        }
        // The added 1 keeps 0 for the names that hold the typed text outright, so those sort
        // first. SIZE_MAX means no match.
        size_t nearest = edit_distance(bare, model) <= allowed ? 1 + edit_distance(bare, model) : SIZE_MAX;
        size_t by_words = words.size() > 1 ? 1 : SIZE_MAX;
        for (const std::string& w : words) {
            const size_t d = edits_within(w, model);
            // Edits allowed per word: none below 4 characters, 1 for 4 to 7, 2 from 8 on. One word
            // beyond its limit rules out the match by words. "Sta NX1000" against "starnx1000"
            // finds both words unchanged and scores 1, better than the 2 of the comparison as a
            // whole.
            if (by_words == SIZE_MAX || d > (w.size() < 4 ? 0u : w.size() < 8 ? 1u : 2u)) {
                by_words = SIZE_MAX;
                break;
            }
            by_words += d;
        }
        nearest = std::min(nearest, by_words);
        if (nearest != SIZE_MAX) close.push_back({nearest, i});
    }
    // Pairs sort by score and then by index, so equally close models keep the order of the printer
    // list.
    std::sort(close.begin(), close.end());
    std::vector<int> suggested;
    for (const auto& [d, i] : close) suggested.push_back(i);
    problem = field_problem(Field::print, ": no printer model " + quoted(typed) +
                                              (suggested.empty() ? "; give an index 0.." +
                                                                       std::to_string(kPrinterCount - 1) + " or a name of " +
                                                                       field_mark(Field::list_printers)
                                                                 : " (close: " + name_list(suggested) + ")"));
    return -1;
}

bool write_print_job(const GrContext& gc, int printer, OutputSink& sink, Problem& problem) {
    PrnJob job;
    std::string bytes;
    if (!print_chart_to_bytes(job, static_cast<int16_t>(printer), prn_graphics_screen(gc), bytes)) {
        // The text is a full sentence without a field mark, so problem_text_led puts no input name
        // before it. Nothing has been added to the sink yet.
        problem = {Field::print, print_failure_text(printer, prn_error(job))};
        return false;
    }
    sink.text += bytes;
    // A failed flush returns false and leaves `problem` as it was; only a failed job fills it.
    return sink_flush(sink);
}

std::string print_failure_text(int printer, uint16_t code) {
    // Room enough: a 16-bit code takes at most four digits, then "h" and the final zero. 0x12
    // gives "012h".
    char hex[8];
    std::snprintf(hex, sizeof hex, "%03Xh", code);
    return std::string("printer model ") + printer_name(printer) + " could not print the chart (error " + hex + ")";
}
