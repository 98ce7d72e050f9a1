// exer1's main program unit: cycles of a number typed at the console, its products,
// the sum of 1 to k (to the console and to unit 21), a constant and k pseudo-random
// numbers with their sine and cosine, each cycle closed by a PAUSE.
#include <bit>
#include <cstdint>
#include <cstdlib>

#include "recio.h"
#include "record_items.h"
#include "subprograms.h"

namespace {

// 1.2345679 in single precision, widened: not the double nearest 1.2345679.
constexpr double x_value = std::bit_cast<double>(UINT64_C(0x3FF3C0CA40000000));
// The assertion ties the bit pattern to its decimal form, so a slip in either one stops the build.
static_assert(x_value == static_cast<double>(1.2345679f));
constexpr double y_value = std::bit_cast<double>(UINT64_C(0x40934A458793DD98));
static_assert(y_value == 1234.5679);
// The constant printed under "Pi=": 3.1459265358979325, which is not pi.
constexpr double pi_value = std::bit_cast<double>(UINT64_C(0x40092ADB881A66CA));
static_assert(pi_value == 3.1459265358979325);

// The texts, byte for byte; "gr\x94\xE1er" is "größer" in code page 850.
char banner[] = "Beginn QUELBIX-Programmierung";
char prompt[] = "bitte eine (ganze) Zahl zw. 1 und 9 eingeben:";
char echo_head[] = "Kontrolle: Sie haben k=";
char echo_tail[] = " eingegeben.";
char products_label[] = "Ergebnis einer Multiplikation:";
char below_five[] = "k kleiner 5";
// The literal is split after \xE1 because a hexadecimal escape takes every hex digit that follows,
// and the "e" of "er" is one.
char five_or_more[] = "k gr\x94" "\xE1" "er oder gleich 5";
char sum_title[] = "Summiere alle Zahlen von 1 bis k:";
char sum_label[] = "Summation, i=";
char ksum_label[] = " ksum=";
char functions_title[] = "Functions and Subroutines";
char pi_label[] = "Pi=";
char random_label[] = " random=";
char sin_label[] = " sin z=";
char cos_label[] = " cos z=";
char end_mark[] = "# ENDE #";
char no_message[] = "";

// sizeof counts the terminator, hence the - 1. A changed text fails to compile until its length
// here is changed too.
static_assert(sizeof banner - 1 == 29 && sizeof prompt - 1 == 45 && sizeof echo_head - 1 == 23 &&
              sizeof echo_tail - 1 == 12 && sizeof products_label - 1 == 30 &&
              sizeof below_five - 1 == 11 && sizeof five_or_more - 1 == 22 &&
              sizeof sum_title - 1 == 33 && sizeof sum_label - 1 == 13 &&
              sizeof ksum_label - 1 == 6 && sizeof functions_title - 1 == 25 &&
              sizeof pi_label - 1 == 3 && sizeof random_label - 1 == 8 &&
              sizeof sin_label - 1 == 7 && sizeof cos_label - 1 == 7 && sizeof end_mark - 1 == 8);

using program_items::get_integer;
using program_items::put_double;
using program_items::put_integer;
using program_items::put_literal;

}  // namespace

// The loop has one exit, the test for k <= 0 in the middle. Such an entry therefore still gets its
// echo, products and comparison line, but no sums, random numbers or end mark.
extern "C" void recio_main_program(void) {
    static cilist banner_list = {0, 6, 0, nullptr, 0};
    static cilist prompt_list = {0, 6, 0, nullptr, 0};
    static cilist read_list = {0, 5, 0, nullptr, 0};
    static cilist echo_list = {0, 6, 0, nullptr, 0};
    static cilist products_list = {0, 6, 0, nullptr, 0};
    static cilist below_list = {0, 6, 0, nullptr, 0};
    static cilist above_list = {0, 6, 0, nullptr, 0};
    static cilist gap1_list = {0, 6, 0, nullptr, 0};
    static cilist title6_list = {0, 6, 0, nullptr, 0};
    static cilist title21_list = {0, 21, 0, nullptr, 0};
    static cilist sum6_list = {0, 6, 0, nullptr, 0};
    static cilist sum21_list = {0, 21, 0, nullptr, 0};
    static cilist gap2_list = {0, 6, 0, nullptr, 0};
    static cilist functions_list = {0, 6, 0, nullptr, 0};
    static cilist pi_list = {0, 6, 0, nullptr, 0};
    static cilist random_list = {0, 6, 0, nullptr, 0};
    static cilist end_list = {0, 6, 0, nullptr, 0};

    int32_t k, ksum, i, iran;
    double x, y, ergeb1, ergeb2, pi, z, zsin, zcos;

    for (;;) {
        s_wsle(&banner_list);
        put_literal(banner);
        e_wsle();
        s_wsle(&prompt_list);
        put_literal(prompt);
        e_wsle();

        // err and end are 0 in this list, so unreadable input or the end of the input is reported
        // as fatal and no code comes back to test.
        s_rsle(&read_list);
        get_integer(k);
        e_rsle();

        s_wsle(&echo_list);
        put_literal(echo_head);
        put_integer(k);
        put_literal(echo_tail);
        e_wsle();

        x = x_value;
        y = y_value;
        // The two multiplications stay separate and in this order, because folding 9.0 into the
        // constant could round the last digits differently. For k = 3 the results are about
        // 33.333333 and 33333.3333.
        ergeb1 = static_cast<double>(k) * x;
        ergeb1 = ergeb1 * 9.0;
        ergeb2 = static_cast<double>(k) * y;
        ergeb2 = ergeb2 * 9.0;
        s_wsle(&products_list);
        put_literal(products_label);
        put_double(ergeb1);
        put_double(ergeb2);
        e_wsle();

        // 4 takes the first branch and 5 the second; zero and negative entries also land in the
        // first.
        if (k < 5) {
            s_wsle(&below_list);
            put_literal(below_five);
            e_wsle();
        } else {
            s_wsle(&above_list);
            put_literal(five_or_more);
            e_wsle();
        }
        // Past this point k is at least 1, which the loops and the seed below build on.
        if (k <= 0) break;

        // A statement with no items between start and end writes an empty record. This gap goes to
        // unit 6 alone, while the title and the sums go to unit 21 as well.
        s_wsle(&gap1_list);
        e_wsle();
        s_wsle(&title6_list);
        put_literal(sum_title);
        e_wsle();
        s_wsle(&title21_list);
        put_literal(sum_title);
        e_wsle();

        // The sum wraps around modulo 2^32, as 32-bit integers do.
        ksum = 0;
        // The number of passes is fixed before the loop, and i is derived from pass, so i reaches
        // k without a counter having to step beyond it, even for the largest int32_t. For k = 4
        // ksum runs 1, 3, 6, 10. The first wrap comes at i = 65536, where 2147516416 is printed as
        // -2147450880.
        for (int32_t pass = 0, passes = k; pass < passes; ++pass) {
            i = pass + 1;
            ksum = static_cast<int32_t>(static_cast<uint32_t>(ksum) + static_cast<uint32_t>(i));
            s_wsle(&sum6_list);
            put_literal(sum_label);
            put_integer(i);
            put_literal(ksum_label);
            put_integer(ksum);
            e_wsle();
            s_wsle(&sum21_list);
            put_literal(sum_label);
            put_integer(i);
            put_literal(ksum_label);
            put_integer(ksum);
            e_wsle();
        }

        s_wsle(&gap2_list);
        e_wsle();
        s_wsle(&functions_list);
        put_literal(functions_title);
        e_wsle();
        pi = pi_value;
        s_wsle(&pi_list);
        put_literal(pi_label);
        put_double(pi);
        e_wsle();

        // The seed is odd for every k, so the state is never zero, a value that multiplication
        // could not leave. Halving drops the remainder, so k = 4 and k = 5 both give 5 and begin
        // with the same numbers. The state is set anew in each cycle, so equal entries repeat
        // their sequence.
        iran = 2 * std::abs(k / 2) + 1;
        for (int32_t pass = 0, passes = k; pass < passes; ++pass) {
            i = pass + 1;
            // ranz replaces iran with the next state, so the calls must stay in sequence. For k =
            // 1 the seed is 1, the first state 16807 and the first z about 7.82637E-6.
            z = ranz(&iran);
            winkel(&z, &zsin, &zcos);
            s_wsle(&random_list);
            put_integer(i);
            put_literal(random_label);
            put_double(z);
            put_literal(sin_label);
            put_double(zsin);
            put_literal(cos_label);
            put_double(zcos);
            e_wsle();
        }

        s_wsle(&end_list);
        put_literal(end_mark);
        e_wsle();
        // The pause closes the cycle; once it returns, the loop starts again at the banner.
        s_paus(no_message, 0);
    }
    // Reached only through the break, so the last cycle also pauses before the run stops.
    s_paus(no_message, 0);
    s_stop(no_message, 0);
}
