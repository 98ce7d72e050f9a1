// The measured edit cases (tests/data/edit-cases.tsv, and edit-cases-2.tsv of the newer
// edits) and the controls of their formats.
#pragma once

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "edited/format_parse.h"

namespace edit_cases {

struct row {
    std::string direction, format, input, output, item;
    std::string text() const { return direction + " " + format + " " + input + " " + item; }
};

// The text between the brackets of a field column, "\t" as a tab.
inline std::string bracketed(const std::string &column) {
    std::string text = column.substr(1, column.size() - 2);
    for (std::size_t at; (at = text.find("\\t")) != std::string::npos;) text.replace(at, 2, "\t");
    return text;
}

// The rows of the given direction, of the first table or of the one at path.
inline std::vector<row> load(const std::string &direction, const char *path = RECIO_EDIT_CASES) {
    std::ifstream in(path);
    std::vector<row> rows;
    std::string line;
    std::getline(in, line);  // the header
    while (std::getline(in, line)) {
        std::array<std::string, 5> columns;
        std::size_t from = 0;
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const std::size_t tab = line.find('\t', from);
            columns[i] = line.substr(from, tab - from);
            from = tab + 1;
        }
        if (columns[0] == direction)
            rows.push_back({columns[0], columns[1], columns[2], columns[3], columns[4]});
    }
    return rows;
}

// Rows where this layer's own rules decide otherwise than the measured runtime: no
// negative zero, and the leading zero gives way to make the field fit (.00, not ***).
struct exception_row {
    const char *format, *input, *field;
};
inline constexpr exception_row layer_rules[] = {{"F3.2", "-0x1.0624dd2f1a9fcp-10", ".00"}};

// The field this layer writes for an output row, without the brackets.
inline std::string layer_field(const row &r) {
    for (const exception_row &x : layer_rules)
        if (r.format == x.format && r.input == x.input) return x.field;
    return bracketed(r.output);
}

// A format's single data edit and the controls before it.
struct edit {
    recio::syl op;
    int32_t k = 0;
    bool plus = false;
    bool blank_zero = false;
};

// Parses "(format)" and takes its controls and its data edit; false when there is none.
inline bool parse(const std::string &format, edit &e) {
    std::array<recio::syl, recio::syl_max> ops{};
    const std::string text = "(" + format + ")";
    const recio::parse_result r = recio::pars_f(text.c_str(), ops);
    if (r.outcome != recio::parse_outcome::ok) return false;
    for (int32_t i = 0; i < r.count; ++i) {
        const recio::syl &op = ops[static_cast<std::size_t>(i)];
        switch (op.op) {
        case recio::syl_kind::P:
            e.k = op.p1;
            break;
        case recio::syl_kind::SP:
            e.plus = true;
            break;
        case recio::syl_kind::BZ:
            e.blank_zero = true;
            break;
        case recio::syl_kind::BN:
            e.blank_zero = false;
            break;
        default:
            if (recio::type_f(op.op) == recio::syl_class::data_edit) {
                e.op = op;
                return true;
            }
        }
    }
    return false;
}

}  // namespace edit_cases
