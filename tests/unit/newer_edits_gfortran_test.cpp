// Random edited statements over the newer edits, written and read by the layer and by a
// program that gfortran builds, when it is present: both must write the same records,
// but for the layer's own rules (no negative zero), and read the same values.
// RECIO_EDITS_SOAK=n runs n statements of each direction instead of the default,
// RECIO_EDITS_SEED picks another seed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "edited_fixture.h"

namespace {

using recio_test::EditedTest;

// An item's type: a 4-byte integer, a double or a float.
enum class slot : char { integer = 'i', real8 = 'd', real4 = 'f' };

struct item_value {
    slot type;
    int64_t bits;  // the integer, or the real's bits
};

struct statement {
    std::string format;
    std::string pattern;  // the types of one pass of the items
    int32_t passes = 1;
    std::vector<item_value> items;
};

class generator {
public:
    explicit generator(uint64_t seed) : random_(seed) {}

    statement next() {
        statement s;
        // One scale factor for the statement, as reversion may carry it to any edit.
        scale_ = pick(0, 2) == 0 ? pick(-2, 2) : 0;
        const int32_t slots = pick(1, 3);
        for (int32_t i = 0; i < slots; ++i) s.pattern += "idf"[pick(0, 2)];
        s.passes = pick(1, 3);
        std::string inner;
        // Reversion to a group, or to the whole format; the layout before it.
        const int32_t shape = pick(0, 3);
        const std::string before = shape == 1 || shape == 2 ? lead() : "";
        moved_ = before == "1X," || before == "3X,";
        std::vector<double> least;  // per slot: the least magnitude of a negative value
        for (std::size_t i = 0; i < s.pattern.size(); ++i) {
            if (i > 0) inner += ",";
            inner += controls();
            least_negative_ = 0;
            inner += edit(static_cast<slot>(s.pattern[i]));
            least.push_back(least_negative_);
            moved_ = false;
        }
        if (shape == 0) s.format = "(" + inner + ")";
        else if (shape == 1) s.format = "(" + before + "(" + inner + "))";
        else if (shape == 2) s.format = "(" + before + "(" + inner + ",/))";
        else s.format = "(" + inner + ",:,'|')";
        for (int32_t p = 0; p < s.passes; ++p)
            for (std::size_t i = 0; i < s.pattern.size(); ++i)
                s.items.push_back(value(static_cast<slot>(s.pattern[i]), least[i]));
        return s;
    }

private:
    std::mt19937_64 random_;
    int32_t scale_ = 0;
    bool moved_ = false;  // the last thing in the format is a move
    // The F edit just made shows a value of less than this as zero: a negative one as a
    // negative zero, which the layer does not write.
    double least_negative_ = 0;

    int32_t pick(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random_);
    }
    static std::string num(int64_t n) { return std::to_string(n); }

    std::string lead() {
        switch (pick(0, 3)) {
        case 0:
            return "";
        case 1:
            return "1X,";
        case 2:
            return "SP,";
        default:
            return "3X,";
        }
    }

    // Controls and moves before an edit. Never T or TL right after another move: gfortran
    // carries out a pending X or TR after the tab that follows it.
    std::string controls() {
        std::string c;
        for (int32_t n = pick(0, 2); n > 0; --n) {
            int32_t kind = pick(0, 8);
            if (moved_ && (kind == 4 || kind == 6)) kind = 1;
            if (kind == 0 || kind == 3 || kind == 4 || kind == 6) moved_ = true;
            switch (kind) {
            case 0:
                c += num(pick(1, 3)) + "X,";
                break;
            case 1:
                c += std::string(pick(0, 1) != 0 ? "SP," : pick(0, 1) != 0 ? "SS," : "S,");
                break;
            case 2:
                c += num(scale_) + "P,";
                break;
            case 3:
                c += "TR" + num(pick(1, 2)) + ",";
                break;
            case 4:
                c += "TL1,";
                break;
            case 5:
                c += "/,";
                break;
            case 7: {
                static const char *const modes[] = {"RU,", "RD,", "RZ,", "RN,", "RC,", "RP,"};
                c += modes[pick(0, 5)];
                break;
            }
            case 8:
                c += pick(0, 1) != 0 ? "DC," : "DP,";
                break;
            default:
                c += "T" + num(pick(1, 12)) + ",";
                break;
            }
        }
        return c;
    }

    std::string edit(slot t) {
        if (t == slot::integer) {
            switch (pick(0, 9)) {
            case 0:
                return "I0";
            case 1:
                return "I0." + num(pick(0, 5));
            case 2:
                return "B0";
            case 3:
                return "B" + num(pick(1, 34));
            case 4: {
                const int32_t w = pick(4, 34);
                return "B" + num(w) + "." + num(pick(0, std::min(w, 12)));
            }
            case 5:
                return "O0";
            case 6:
                return "Z0." + num(pick(0, 9));
            case 7:
                return "I" + num(pick(1, 12));
            case 8:
                return "Z0";
            default:
                return "O0." + num(pick(0, 12));
            }
        }
        const int32_t d = pick(0, 9);
        // Under a scale factor F multiplies by a power of ten, where gfortran shifts
        // the digits (the layer's own rule): F and F0 only at 0P here.
        int32_t kind = pick(0, 9);
        if (scale_ != 0 && (kind <= 1 || kind == 8)) kind = 4;
        if (kind <= 1 || kind == 8) least_negative_ = std::pow(10.0, -d);
        // G0.d's E form takes the scale factors E takes: -d < k < d+2.
        if (kind == 3) {
            const int32_t g = pick(std::max(1, 1 - scale_), 12);
            if (scale_ >= g + 2) return "G0";
            return "G0." + num(g);
        }
        switch (kind) {
        case 0:
        case 1:
            return "F0." + num(d);
        case 2:
            return "G0";
        case 4:
            return "ES" + num(d + pick(5, 12)) + "." + num(d);
        case 5:
            return "ES" + num(d + pick(5, 12)) + "." + num(d) + "E" + num(pick(1, 4));
        case 6:
            return "EN" + num(d + pick(6, 12)) + "." + num(d);
        case 7:
            return "EN" + num(d + pick(6, 12)) + "." + num(d) + "E" + num(pick(1, 4));
        case 8:
            return "F" + num(d + pick(1, 14)) + "." + num(d);
        default: {
            // E within the scale factors it allows: -d < k < d+2
            const int32_t e = std::max(d, 1);
            if (scale_ <= -e || scale_ >= e + 2) return "ES" + num(e + 8) + "." + num(e);
            return "E" + num(e + pick(6, 12)) + "." + num(e);
        }
        }
    }

    item_value value(slot t, double least) {
        if (t == slot::integer) {
            static const int64_t special[] = {0, 1, -1, 7, -8, 255, -256, 2147483647, -2147483647 - 1};
            if (pick(0, 4) == 0) return {t, special[pick(0, 8)]};
            const int32_t digits = pick(0, 9);
            int64_t v = std::uniform_int_distribution<int64_t>(0, 2147483647)(random_);
            for (int32_t i = digits; i < 10; ++i) v /= 10;
            return {t, pick(0, 1) != 0 ? -v : v};
        }
        // A decimal of a few digits, or a random mantissa, at a random decade.
        double x;
        if (pick(0, 1) == 0) {
            x = static_cast<double>(pick(0, 99999)) * std::pow(10.0, pick(-9, 6));
        } else {
            const double m = std::uniform_real_distribution<double>(1.0, 10.0)(random_);
            x = m * std::pow(10.0, pick(-40, 40));
        }
        // Under RU, RD, RZ and RC gfortran rounds the digits it has converted, which stop
        // short of a value below the field's last place: none is drawn for an F field.
        while (x != 0 && x < least) x *= 1e6;
        if (pick(0, 1) != 0) x = -x;
        if (t == slot::real4) {
            // gfortran rounds a subnormal float twice, through the few digits it holds:
            // the layer rounds its exact value once, so none is drawn here.
            if (std::fabs(x) < 1.2e-38) x *= 1e20;
            if (std::fabs(x) > 3e38) x /= 1e20;  // and no infinity (F's rule of its own)
            const auto f = static_cast<float>(x);
            uint32_t b;
            std::memcpy(&b, &f, 4);
            return {t, static_cast<int64_t>(b)};
        }
        int64_t b;
        std::memcpy(&b, &x, 8);
        return {t, b};
    }
};

// The program: each statement of the control file as one write of its pattern.
std::string peer_program(const std::vector<std::string> &patterns) {
    std::ostringstream p;
    p << "program peer\n"
         "  implicit none\n"
         "  character(400) :: fmt\n"
         "  character(8) :: pat\n"
         "  integer :: n, j, s, ios\n"
         "  integer(8) :: v(30)\n"
         "  integer :: i1(10), i2(10), i3(10)\n"
         "  double precision :: d1(10), d2(10), d3(10)\n"
         "  real :: f1(10), f2(10), f3(10)\n"
         "  open(10, file='control.txt', status='old')\n"
         "  open(11, file='peer.txt', status='replace')\n"
         "  do\n"
         "    read(10, '(A)', iostat=ios) fmt\n"
         "    if (ios /= 0) exit\n"
         "    read(10, *) pat, n\n"
         "    read(10, *) (v(j), j = 1, len_trim(pat) * n)\n"
         "    do j = 1, n\n"
         "      do s = 1, len_trim(pat)\n"
         "        call place(s, j, v((j - 1) * len_trim(pat) + s), pat(s:s))\n"
         "      end do\n"
         "    end do\n"
         "    select case (trim(pat))\n";
    for (const std::string &pattern : patterns) {
        p << "    case ('" << pattern << "')\n      write(11, fmt, iostat=ios) (";
        for (std::size_t s = 0; s < pattern.size(); ++s)
            p << (s > 0 ? ", " : "") << pattern[s] << s + 1 << "(j)";
        p << ", j = 1, n)\n";
    }
    p << "    end select\n"
         "    if (ios /= 0) write(11, '(A)') 'ERROR'\n"
         "    write(11, '(A)') '@@'\n"
         "  end do\n"
         "contains\n"
         "  subroutine place(s, j, bits, t)\n"
         "    integer, intent(in) :: s, j\n"
         "    integer(8), intent(in) :: bits\n"
         "    character, intent(in) :: t\n"
         "    integer :: i\n"
         "    double precision :: d\n"
         "    real :: f\n"
         "    i = int(bits)\n"
         "    d = transfer(bits, d)\n"
         "    f = transfer(int(bits, 4), f)\n"
         "    select case (t)\n"
         "    case ('i')\n"
         "      if (s == 1) i1(j) = i\n"
         "      if (s == 2) i2(j) = i\n"
         "      if (s == 3) i3(j) = i\n"
         "    case ('d')\n"
         "      if (s == 1) d1(j) = d\n"
         "      if (s == 2) d2(j) = d\n"
         "      if (s == 3) d3(j) = d\n"
         "    case ('f')\n"
         "      if (s == 1) f1(j) = f\n"
         "      if (s == 2) f2(j) = f\n"
         "      if (s == 3) f3(j) = f\n"
         "    end select\n"
         "  end subroutine\n"
         "end program\n";
    return p.str();
}

// The records of each statement, split at the marker lines.
std::vector<std::string> statements_of(const std::string &text) {
    std::vector<std::string> out;
    std::string current;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line == "@@") {
            out.push_back(current);
            current.clear();
        } else {
            current += line + "\n";
        }
    }
    return out;
}

// True when the peer's records become the layer's by writing each of some negative zeros
// (a minus before digits that are all zero) as the layer does: without the minus, a
// blank or a plus in its place.
bool differ_by_negative_zeros(const std::string &mine, const std::string &peer) {
    std::vector<std::size_t> minus;
    for (std::size_t i = 0; i < peer.size(); ++i) {
        if (peer[i] != '-') continue;
        // where fields touch, the zeros may run on into the next field's digits
        if (i + 1 < peer.size() && (peer[i + 1] == '0' || peer[i + 1] == '.')) minus.push_back(i);
    }
    if (minus.empty() || minus.size() > 7) return false;
    int32_t choices = 1;
    for (std::size_t i = 0; i < minus.size(); ++i) choices *= 4;
    for (int32_t c = 1; c < choices; ++c) {
        std::string t = peer;
        int32_t rest = c;
        for (std::size_t i = minus.size(); i-- > 0;) {
            const int32_t choice = rest % 4;  // 0: the minus stays
            rest /= 4;
            if (choice == 1) t.erase(minus[i], 1);
            else if (choice > 1) t[minus[i]] = choice == 2 ? ' ' : '+';
        }
        if (t == mine) return true;
    }
    return false;
}

int64_t statements_to_run() {
    if (const char *soak = std::getenv("RECIO_EDITS_SOAK")) return std::strtoll(soak, nullptr, 10);
    return 12000;
}

class NewerEditsGfortranTest : public EditedTest {};

TEST_F(NewerEditsGfortranTest, RandomStatementsWriteWhatGfortranWrites) {
#if defined(_WIN32)
    GTEST_SKIP() << "the peer program is built and run on POSIX hosts only";
#endif
    if (std::system("gfortran --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gfortran is not on this machine";
    const char *seed_text = std::getenv("RECIO_EDITS_SEED");
    generator g(seed_text != nullptr ? std::strtoull(seed_text, nullptr, 10) : 20270104u);
    const int64_t count = statements_to_run();
    std::vector<statement> statements;
    std::vector<std::string> patterns;
    std::ostringstream control;
    for (int64_t i = 0; i < count; ++i) {
        statements.push_back(g.next());
        const statement &s = statements.back();
        if (std::find(patterns.begin(), patterns.end(), s.pattern) == patterns.end())
            patterns.push_back(s.pattern);
        control << s.format << "\n" << s.pattern << " " << s.passes << "\n";
        for (const item_value &v : s.items) control << v.bits << " ";
        control << "\n";
    }
    write_file("control.txt", control.str());
    write_file("peer.f90", peer_program(patterns));
    ASSERT_EQ(std::system("gfortran -o peer peer.f90 > peer.log 2>&1 && ./peer"), 0)
        << read_file("peer.log");

    open_unit();
    for (const statement &s : statements) {
        static cilist list;
        list = cilist{1, unit, 0, s.format.c_str(), 0};
        const int32_t start = s_wsfe(&list);
        int32_t rc = start;
        for (const item_value &v : s.items) {
            if (rc != 0) break;
            int32_t i = static_cast<int32_t>(v.bits);
            double d;
            std::memcpy(&d, &v.bits, 8);
            const auto b = static_cast<uint32_t>(v.bits);
            float f;
            std::memcpy(&f, &b, 4);
            if (v.type == slot::integer) rc = do_fio(&one, &i, 4);
            else if (v.type == slot::real8) rc = do_fio(&one, &d, 8);
            else rc = do_fio(&one, &f, 4);
        }
        if (start == 0) {
            const int32_t end = e_wsfe();
            if (rc == 0) rc = end;
        }
        write(rc != 0 ? "('ERROR',/,'@@')" : "('@@')");
    }
    const std::vector<std::string> mine = statements_of(written());
    const std::vector<std::string> peer = statements_of(read_file("peer.txt"));
    ASSERT_EQ(mine.size(), statements.size());
    ASSERT_EQ(peer.size(), statements.size());
    int64_t agree = 0, zero_signs = 0, shown = 0;
    for (std::size_t i = 0; i < statements.size(); ++i) {
        if (mine[i] == peer[i]) {
            ++agree;
        } else if (differ_by_negative_zeros(mine[i], peer[i])) {
            ++zero_signs;
        } else if (shown++ < 20) {
            std::string values;
            for (const item_value &v : statements[i].items) {
                char text[40];
                if (v.type == slot::integer) {
                    std::snprintf(text, sizeof text, "%" PRId64 " ", v.bits);
                } else if (v.type == slot::real8) {
                    double d;
                    std::memcpy(&d, &v.bits, 8);
                    std::snprintf(text, sizeof text, "%a ", d);
                } else {
                    const auto b = static_cast<uint32_t>(v.bits);
                    float f;
                    std::memcpy(&f, &b, 4);
                    std::snprintf(text, sizeof text, "%af ", static_cast<double>(f));
                }
                values += text;
            }
            ADD_FAILURE() << statements[i].format << " of " << values << "\n layer: [" << mine[i]
                          << "]\n peer:  [" << peer[i] << "]";
        }
    }
    EXPECT_EQ(agree + zero_signs, count) << shown << " statements differ";
    std::printf("%" PRId64 " statements: %" PRId64 " agree, %" PRId64 " differ by a negative zero only\n",
                count, agree, zero_signs);
}

// A read statement: its format, the types of one pass of its items, and its records
// (an internal file of four records of 60 characters).
struct read_statement {
    std::string format;
    std::string pattern;
    int32_t passes = 1;
    std::string records[4];
};

class read_generator {
public:
    explicit read_generator(uint64_t seed) : random_(seed) {}

    read_statement next() {
        read_statement s;
        std::string prefix;
        comma_ = pick(0, 3) == 0;
        blank_zero_ = pick(0, 4) == 0;
        if (comma_) prefix += "DC,";
        if (blank_zero_) prefix += "BZ,";
        // RC only in the table of ties elsewhere: gfortran reads a tie under RC as under RN.
        if (pick(0, 1) != 0) {
            static const char *const modes[] = {"RU,", "RD,", "RZ,", "RN,", "RP,"};
            prefix += modes[pick(0, 4)];
        }
        const int32_t k = pick(0, 3) == 0 ? pick(-2, 2) : 0;
        if (k != 0) prefix += std::to_string(k) + "P,";
        const int32_t slots = pick(1, 3);
        std::string inner;
        std::vector<std::string> edits;
        std::vector<int32_t> widths;
        // The fields fit in the record: a field cut by the record's end may leave a lone
        // sign, which the layer reads as a signed zero and gfortran as +0.
        for (int32_t i = 0, total = 0; i < slots; ++i) {
            if (i > 0 && total > 60 - 24) {
                s.pattern.resize(static_cast<std::size_t>(i));
                break;
            }
            const char type = "idf"[pick(0, 2)];
            s.pattern += type;
            int32_t w = 0;
            std::string e = edit(type, w);
            if (i > 0) inner += ",";
            inner += e;
            edits.push_back(e);
            widths.push_back(w);
            total += w;
        }
        s.passes = pick(1, 3);
        // Each pass in its own record: the format reverts to its start.
        s.format = "(" + prefix + inner + ")";
        for (int32_t p = 0; p < s.passes; ++p) {
            std::string record;
            for (std::size_t i = 0; i < edits.size(); ++i) record += field(edits[i], widths[i]);
            s.records[p] = record;
        }
        return s;
    }

private:
    std::mt19937_64 random_;
    bool comma_ = false;
    bool blank_zero_ = false;

    int32_t pick(int32_t low, int32_t high) {
        return std::uniform_int_distribution<int32_t>(low, high)(random_);
    }

    std::string edit(char type, int32_t &w) {
        if (type == 'i') {
            w = pick(1, 34);
            switch (pick(0, 2)) {
            case 0:
                return "B" + std::to_string(w);
            case 1:
                return "B" + std::to_string(w) + "." + std::to_string(pick(0, w));
            default:
                w = pick(1, 12);
                return "I" + std::to_string(w);
            }
        }
        w = pick(6, 24);
        const int32_t d = pick(0, 5);
        switch (pick(0, 4)) {
        case 0:
            return "ES" + std::to_string(w) + "." + std::to_string(d);
        case 1:
            return "ES" + std::to_string(w) + "." + std::to_string(d) + "E" + std::to_string(pick(1, 3));
        case 2:
            return "EN" + std::to_string(w) + "." + std::to_string(d);
        case 3:
            return "EN" + std::to_string(w) + "." + std::to_string(d) + "E" + std::to_string(pick(1, 3));
        default:
            return "F" + std::to_string(w) + "." + std::to_string(d);
        }
    }

    // The text of a field of width w for the edit: a value the edit reads, right-aligned
    // or with blanks after it.
    std::string field(const std::string &edit, int32_t w) {
        std::string text;
        if (edit[0] == 'B') {
            // at most 31 digits: a 4-byte element holds them all
            const int32_t digits = pick(1, std::min(w, 31));
            for (int32_t i = 0; i < digits; ++i) text += static_cast<char>('0' + pick(0, 1));
        } else if (edit[0] == 'I') {
            const int32_t digits = pick(1, std::min(w, 9));
            if (pick(0, 2) == 0 && digits < w) text += '-';
            for (int32_t i = 0; i < digits; ++i) text += static_cast<char>('0' + pick(0, 9));
        } else {
            const int32_t digits = pick(1, std::min(w - 1, 17));
            if (pick(0, 2) == 0) text += pick(0, 1) != 0 ? '-' : '+';
            std::string mantissa;
            for (int32_t i = 0; i < digits; ++i) mantissa += static_cast<char>('0' + pick(0, 9));
            if (pick(0, 3) != 0) mantissa.insert(static_cast<std::size_t>(pick(0, digits)), 1, comma_ ? ',' : '.');
            text += mantissa;
            if (pick(0, 2) == 0) {
                const std::string exponent = (pick(0, 1) != 0 ? "E" : "e") + std::string(pick(0, 1) != 0 ? "-" : "+") +
                                             std::to_string(pick(0, 40));
                if (text.size() + exponent.size() <= static_cast<std::size_t>(w)) text += exponent;
            }
            if (text.size() > static_cast<std::size_t>(w)) text.resize(static_cast<std::size_t>(w));
        }
        const std::size_t pad = static_cast<std::size_t>(w) - text.size();
        // Blanks after the text count as zeros under BZ; left out then, as gfortran and
        // the layer read them alike only before the text.
        if (!blank_zero_ && pick(0, 3) == 0) return text + std::string(pad, ' ');
        return std::string(pad, ' ') + text;
    }
};

std::string reader_program(const std::vector<std::string> &patterns) {
    std::ostringstream p;
    p << "program reader\n"
         "  implicit none\n"
         "  character(400) :: fmt\n"
         "  character(8) :: pat\n"
         "  character(60) :: rec(4)\n"
         "  integer :: n, j, s, ios\n"
         "  integer :: i1(4), i2(4), i3(4)\n"
         "  double precision :: d1(4), d2(4), d3(4)\n"
         "  real :: f1(4), f2(4), f3(4)\n"
         "  open(10, file='control.txt', status='old')\n"
         "  open(11, file='peer.txt', status='replace')\n"
         "  do\n"
         "    read(10, '(A)', iostat=ios) fmt\n"
         "    if (ios /= 0) exit\n"
         "    read(10, *) pat, n\n"
         "    do j = 1, 4\n"
         "      read(10, '(A)') rec(j)\n"
         "    end do\n"
         "    select case (trim(pat))\n";
    for (const std::string &pattern : patterns) {
        p << "    case ('" << pattern << "')\n      read(rec, fmt, iostat=ios) (";
        for (std::size_t s = 0; s < pattern.size(); ++s)
            p << (s > 0 ? ", " : "") << pattern[s] << s + 1 << "(j)";
        p << ", j = 1, n)\n";
    }
    p << "    end select\n"
         "    if (ios /= 0) then\n"
         "      write(11, '(A)') 'ERROR'\n"
         "    else\n"
         "      do j = 1, n\n"
         "        do s = 1, len_trim(pat)\n"
         "          call show(s, j, pat(s:s))\n"
         "        end do\n"
         "      end do\n"
         "    end if\n"
         "    write(11, '(A)') '@@'\n"
         "  end do\n"
         "contains\n"
         "  subroutine show(s, j, t)\n"
         "    integer, intent(in) :: s, j\n"
         "    character, intent(in) :: t\n"
         "    integer(8) :: b\n"
         "    integer :: b4\n"
         "    select case (t)\n"
         "    case ('i')\n"
         "      if (s == 1) b = i1(j)\n"
         "      if (s == 2) b = i2(j)\n"
         "      if (s == 3) b = i3(j)\n"
         "    case ('d')\n"
         "      if (s == 1) b = transfer(d1(j), b)\n"
         "      if (s == 2) b = transfer(d2(j), b)\n"
         "      if (s == 3) b = transfer(d3(j), b)\n"
         "    case ('f')\n"
         "      if (s == 1) b4 = transfer(f1(j), b4)\n"
         "      if (s == 2) b4 = transfer(f2(j), b4)\n"
         "      if (s == 3) b4 = transfer(f3(j), b4)\n"
         "      b = b4\n"
         "    end select\n"
         "    write(11, '(I0)') b\n"
         "  end subroutine\n"
         "end program\n";
    return p.str();
}

TEST_F(NewerEditsGfortranTest, RandomStatementsReadWhatGfortranReads) {
#if defined(_WIN32)
    GTEST_SKIP() << "the peer program is built and run on POSIX hosts only";
#endif
    if (std::system("gfortran --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "gfortran is not on this machine";
    const char *seed_text = std::getenv("RECIO_EDITS_SEED");
    read_generator g(seed_text != nullptr ? std::strtoull(seed_text, nullptr, 10) : 20270105u);
    const int64_t count = statements_to_run();
    std::vector<read_statement> statements;
    std::vector<std::string> patterns;
    std::ostringstream control;
    for (int64_t i = 0; i < count; ++i) {
        statements.push_back(g.next());
        const read_statement &s = statements.back();
        if (std::find(patterns.begin(), patterns.end(), s.pattern) == patterns.end())
            patterns.push_back(s.pattern);
        control << s.format << "\n" << s.pattern << " " << s.passes << "\n";
        for (const std::string &r : s.records) control << r << "\n";
    }
    write_file("control.txt", control.str());
    write_file("reader.f90", reader_program(patterns));
    ASSERT_EQ(std::system("gfortran -o reader reader.f90 > reader.log 2>&1 && ./reader"), 0)
        << read_file("reader.log");
    const std::vector<std::string> peer = statements_of(read_file("peer.txt"));
    ASSERT_EQ(peer.size(), statements.size());
    int64_t agree = 0, shown = 0;
    for (std::size_t n = 0; n < statements.size(); ++n) {
        const read_statement &s = statements[n];
        char area[4 * 60];
        for (int32_t r = 0; r < 4; ++r) {
            std::memset(area + 60 * r, ' ', 60);
            std::memcpy(area + 60 * r, s.records[r].data(), std::min<std::size_t>(s.records[r].size(), 60));
        }
        icilist list{1, area, 1, s.format.c_str(), 60, 4};
        std::string mine;
        int32_t rc = s_rsfi(&list);
        std::vector<int64_t> values;
        for (int32_t p = 0; p < s.passes && rc == 0; ++p) {
            for (char t : s.pattern) {
                int64_t bits = 0;
                if (t == 'i') {
                    int32_t i = 0;
                    rc = do_fio(&one, &i, 4);
                    bits = i;
                } else if (t == 'd') {
                    double d = 0;
                    rc = do_fio(&one, &d, 8);
                    std::memcpy(&bits, &d, 8);
                } else {
                    float f = 0;
                    rc = do_fio(&one, &f, 4);
                    int32_t b;
                    std::memcpy(&b, &f, 4);
                    bits = b;
                }
                if (rc != 0) break;
                values.push_back(bits);
            }
        }
        const int32_t end = e_rsfi();
        if (rc == 0) rc = end;
        if (rc != 0) {
            mine = "ERROR\n";
        } else {
            for (int64_t v : values) mine += std::to_string(v) + "\n";
        }
        if (mine == peer[n]) {
            ++agree;
        } else if (shown++ < 20) {
            std::string records;
            for (int32_t p = 0; p < s.passes; ++p) records += "[" + s.records[p] + "]";
            ADD_FAILURE() << s.format << " of " << records << "\n layer: [" << mine << "]\n peer:  [" << peer[n] << "]";
        }
    }
    EXPECT_EQ(agree, count) << shown << " statements differ";
    std::printf("%" PRId64 " read statements: %" PRId64 " agree\n", count, agree);
}

}  // namespace
