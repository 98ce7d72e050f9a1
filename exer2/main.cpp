// exer2: stores a fixed 2x2 linear system in its work file, reads it back, solves and
// inverts it, records the solution and its check in the work file, and shows that the
// matrix times its inverse rounds to the unit matrix.
#include <cstdint>

#include "column_major.h"
#include "equation_check.h"
#include "linear_algebra.h"
#include "record_items.h"
#include "rounding.h"

using program_items::edit_double;
using program_items::edit_integer;
using program_items::edit_text;
using exer2::element;
using program_items::get_double;
using program_items::get_integer;
using program_items::put_double;
using program_items::put_integer;
using program_items::put_literal;
using program_items::put_text;
using program_items::text_length;

static const char start_banner[] = "START: QUELBIX-Programmierung, Teil 2";
static const char work_file[] = "Vokt-System666.txt";
static const char file_title[] = "=>QUELBIX-Programmierung, Teil2";
static const char writing_note[] = "Schreiben der Matrix und des B-Vectors auf File#25";
static const char matrix_heading[] = "        i,j, amat(i,j)";
static const char vector_heading[] = "        i, bvec(i)";
static const char reading_note[] = "Wieder  Einlesen von File 25:";
static const char open_paren[] = "(";
static const char close_paren[] = ")";
static const char rule_line[] = "Es soll gelten: amat(i,j)*xvec(j) = bvec(i)";
static const char sum_line[] = "  jeweils summiert ueber  j.";
static const char file_result[] = "RESULTAT xvec(i)";
static const char result_heading[] = "Resultat  xvec(i):";
static const char test_label[] = "Test amat*x=b ?: (";
static const char test_versus[] = " =!=";
static const char check_ok[] = "   OK";
static const char check_failed[] = "  ? Differenz zwischen XVEC und BVEC gefunden";
static const char unit_heading[] = "FINAL Gauss-Jordan UNIT MATRIX - ";
static const char end_banner[] = "######## Programm-Ende ########";
static const char no_message[] = "";
// The file name's length goes into the open list, so these counts guard more than the printed
// texts.
static_assert(text_length(start_banner) == 37);
static_assert(text_length(work_file) == 18);
static_assert(text_length(file_title) == 31);
static_assert(text_length(writing_note) == 50);
static_assert(text_length(matrix_heading) == 22);
static_assert(text_length(vector_heading) == 18);
static_assert(text_length(reading_note) == 29);
static_assert(text_length(rule_line) == 43);
static_assert(text_length(sum_line) == 28);
static_assert(text_length(file_result) == 16);
static_assert(text_length(result_heading) == 18);
static_assert(text_length(test_label) == 18);
static_assert(text_length(test_versus) == 4);
static_assert(text_length(check_ok) == 5);
static_assert(text_length(check_failed) == 45);
static_assert(text_length(unit_heading) == 33);
static_assert(text_length(end_banner) == 31);

// Literals of the check line are delimited by the byte 0x02. The split after the first
// delimiter keeps the "C" that follows out of the hexadecimal escape.
static constexpr char check_format[] =
    "(1X,\x02"
    "Check: amat*x = b? \x02,I3,F15.11,\x02 =?=\x02,F15.11)";
// "(1X," fills positions 0 to 3, which puts the delimiter at 4 and the "C" at 5; an escape that
// swallowed the "C" would fail here.
static_assert(text_length(check_format) == 50 && check_format[4] == '\x02' &&
              check_format[5] == 'C');
// Reads a whole record as text, blanks included, where a free-format read would split it into
// items.
static const char line_format[] = "(A)";

// The system travels through unit 25 before it is solved: written, rewound, read back into the
// same arrays and handed to gaussjo. The untouched copies amat0 and bvec0 then serve to check the
// solution and the inverse. The records on unit 25 carry no tags that the program tests, so the
// reading part must follow the writing part statement by statement.
extern "C" void recio_main_program(void) {
    // Each statement has its own control list; every failure ends the run.
    static cilist io_1{0, 6, 0, nullptr, 0};
    static cilist io_2{0, 6, 0, nullptr, 0};
    static olist o_1{.err = 0,
                     .unit = 25,
                     .file = work_file,
                     .filelen = text_length(work_file),
                     .stat = "unknown",
                     .access = nullptr,
                     .form = nullptr,
                     .recl = 0,
                     .blank = nullptr};
    static cilist io_3{0, 25, 0, nullptr, 0};
    static cilist io_4{0, 6, 0, nullptr, 0};
    static cilist io_5{0, 25, 0, nullptr, 0};
    static cilist io_6{0, 25, 0, nullptr, 0};
    static cilist io_7{0, 25, 0, nullptr, 0};
    static cilist io_8{0, 25, 0, nullptr, 0};
    static alist al_1{0, 25};
    static cilist io_9{0, 6, 0, nullptr, 0};
    static cilist io_10{0, 25, 0, line_format, 0};
    static cilist io_11{0, 6, 0, nullptr, 0};
    static cilist io_12{0, 25, 0, line_format, 0};
    static cilist io_13{0, 6, 0, nullptr, 0};
    static cilist io_14{0, 25, 0, nullptr, 0};
    static cilist io_15{0, 6, 0, nullptr, 0};
    static cilist io_16{0, 25, 0, line_format, 0};
    static cilist io_17{0, 6, 0, nullptr, 0};
    static cilist io_18{0, 25, 0, nullptr, 0};
    static cilist io_19{0, 6, 0, nullptr, 0};
    static cilist io_20{0, 25, 0, nullptr, 0};
    static cilist io_21{0, 25, 0, nullptr, 0};
    static cilist io_22{0, 25, 0, nullptr, 0};
    static cilist io_23{0, 25, 0, nullptr, 0};
    static cilist io_24{0, 6, 0, nullptr, 0};
    static cilist io_25{0, 6, 0, nullptr, 0};
    static cilist io_26{0, 25, 0, nullptr, 0};
    static cilist io_27{0, 6, 0, nullptr, 0};
    static cilist io_28{0, 6, 0, nullptr, 0};
    static cilist io_29{0, 25, 0, check_format, 0};
    static cilist io_30{0, 6, 0, nullptr, 0};
    static cilist io_31{0, 6, 0, nullptr, 0};
    static cilist io_32{0, 6, 0, nullptr, 0};
    static cilist io_33{0, 6, 0, nullptr, 0};
    static cilist io_34{0, 6, 0, nullptr, 0};
    static cilist io_35{0, 6, 0, nullptr, 0};
    static cllist cl_1{0, 25, nullptr};

    // The program's variables live for the run, like its control lists.
    static double amat[4], amat0[4], ainv[4], cmat[4];
    static double xvec[2], bvec[2], bvec0[2], zvec[2];
    // Long enough for the longest heading read back, 31 characters, with room for leading blanks.
    static char text1[60];
    static int32_t n, ih, jh, kk;
    static double hsum;

    s_wsle(&io_1);
    put_literal(start_banner);
    e_wsle();
    s_wsle(&io_2);
    e_wsle();

    f_open(&o_1);
    // This is the first of nine records: title, matrix heading, four elements, vector heading and
    // two vector entries.
    s_wsle(&io_3);
    put_literal(file_title);
    e_wsle();

    // n is also the leading dimension passed to element, so it must be set before the first array
    // access.
    n = 2;
    for (int32_t i = 1; i <= n; ++i) {
        bvec[i - 1] = 0.0;
        xvec[i - 1] = 0.0;
        for (int32_t j = 1; j <= n; ++j) element(amat, n, i, j) = 0.0;
    }
    bvec[0] = 2.0;
    bvec[1] = -3.0;
    // Column storage places these as 1, 3, 2, 4: element (2, 1) has index (1 - 1) * 2 + (2 - 1) =
    // 1.
    element(amat, n, 1, 1) = 1.0;
    element(amat, n, 1, 2) = 2.0;
    element(amat, n, 2, 1) = 3.0;
    element(amat, n, 2, 2) = 4.0;
    // The copies must be made now, before the read back replaces amat and bvec and gaussjo reduces
    // amat.
    for (int32_t i = 1; i <= n; ++i) {
        bvec0[i - 1] = bvec[i - 1];
        for (int32_t j = 1; j <= n; ++j) element(amat0, n, i, j) = element(amat, n, i, j);
    }

    s_wsle(&io_4);
    put_literal(writing_note);
    e_wsle();
    s_wsle(&io_5);
    put_literal(matrix_heading);
    e_wsle();
    // The column is the outer loop, so the records come as (1,1), (2,1), (1,2), (2,2). The loop
    // that reads them must nest the same way, because it stores by position and not by the indices
    // in the record.
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i <= n; ++i) {
            s_wsle(&io_6);
            put_integer(i);
            put_integer(j);
            put_double(element(amat, n, i, j));
            e_wsle();
        }
    }
    s_wsle(&io_7);
    put_literal(vector_heading);
    e_wsle();
    for (int32_t i = 1; i <= n; ++i) {
        s_wsle(&io_8);
        put_integer(i);
        put_double(bvec[i - 1]);
        e_wsle();
    }

    // Writing ends here for the moment; the rewind puts the unit back at the title, which is the
    // first record read.
    f_rew(&al_1);
    s_wsle(&io_9);
    put_literal(reading_note);
    e_wsle();

    // The title and the matrix heading are text and have to be consumed one after the other before
    // the numeric reads can start.
    s_rsfe(&io_10);
    edit_text(text1, sizeof text1);
    e_rsfe();
    s_wsle(&io_11);
    // The full 60 characters are written, so the blanks that pad the heading are printed too.
    put_text(text1, sizeof text1);
    e_wsle();
    s_rsfe(&io_12);
    edit_text(text1, sizeof text1);
    e_rsfe();
    s_wsle(&io_13);
    put_text(text1, sizeof text1);
    e_wsle();
    // The indices read back are only echoed; the value goes to the element of the loop.
    for (int32_t j = 1; j <= n; ++j) {
        for (int32_t i = 1; i <= n; ++i) {
            // Each record holds two integers and a double, and the items are requested in that
            // order.
            s_rsle(&io_14);
            get_integer(ih);
            get_integer(jh);
            get_double(element(amat, n, i, j));
            e_rsle();
            s_wsle(&io_15);
            put_literal(open_paren);
            put_integer(ih);
            put_integer(jh);
            put_literal(close_paren);
            put_double(element(amat, n, i, j));
            e_wsle();
        }
    }
    // The vector heading stands between the matrix and the vector records; left unread, it would
    // meet get_integer below.
    s_rsfe(&io_16);
    edit_text(text1, sizeof text1);
    e_rsfe();
    s_wsle(&io_17);
    put_text(text1, sizeof text1);
    e_wsle();
    for (int32_t i = 1; i <= n; ++i) {
        s_rsle(&io_18);
        get_integer(ih);
        get_double(bvec[i - 1]);
        e_rsle();
        s_wsle(&io_19);
        put_literal(open_paren);
        put_integer(ih);
        put_literal(close_paren);
        put_double(bvec[i - 1]);
        e_wsle();
    }

    // From here on amat holds the reduced matrix, with 1 and -2 on its diagonal, and no longer the
    // system. For these values xvec becomes (-7, 4.5).
    gaussjo(&n, amat, ainv, bvec, xvec);

    // Every record has been read, so unit 25 stands after the last one, and these writes extend
    // the file with the results.
    s_wsle(&io_20);
    e_wsle();
    s_wsle(&io_21);
    put_literal(rule_line);
    e_wsle();
    s_wsle(&io_22);
    put_literal(sum_line);
    e_wsle();
    s_wsle(&io_23);
    put_literal(file_result);
    e_wsle();
    s_wsle(&io_24);
    e_wsle();
    s_wsle(&io_25);
    put_literal(result_heading);
    e_wsle();
    for (int32_t i = 1; i <= n; ++i) {
        // Each component is written twice, to the work file and to the console.
        s_wsle(&io_26);
        put_literal(open_paren);
        put_integer(i);
        put_literal(close_paren);
        put_double(xvec[i - 1]);
        e_wsle();
        s_wsle(&io_27);
        put_literal(open_paren);
        put_integer(i);
        put_literal(close_paren);
        put_double(xvec[i - 1]);
        e_wsle();
    }

    // The check uses the copies: amat is reduced by now and bvec came from the file.
    for (int32_t i = 1; i <= n; ++i) {
        // Row 1 gives 1 * -7 = -7 and then 2 * 4.5 - 7 = 2; row 2 gives -21 and then 18 - 21 = -3,
        // matching bvec0.
        hsum = 0.0;
        for (int32_t j = 1; j <= n; ++j) hsum = element(amat0, n, i, j) * xvec[j - 1] + hsum;
        zvec[i - 1] = hsum;
        s_wsle(&io_28);
        put_literal(test_label);
        put_integer(i);
        put_literal(close_paren);
        put_double(zvec[i - 1]);
        put_literal(test_versus);
        put_double(bvec0[i - 1]);
        e_wsle();
        // The items must come in the order of the edits, one integer for I3 and two doubles for
        // F15.11, since the texts come from the format. F15.11 leaves three places before the
        // point, sign included, enough for 2 and -3.
        s_wsfe(&io_29);
        edit_integer(i);
        edit_double(zvec[i - 1]);
        edit_double(bvec0[i - 1]);
        e_wsfe();
        // The verdict goes to the console only. A tolerance is used because elimination can leave
        // rounding errors that an exact comparison would report as a difference.
        if (exer2::equation_holds(zvec[i - 1], bvec0[i - 1])) {
            s_wsle(&io_30);
            put_literal(check_ok);
            e_wsle();
        } else {
            s_wsle(&io_31);
            put_literal(check_failed);
            e_wsle();
        }
    }

    // The product must use amat0, because multiplying the reduced amat by the inverse would not
    // give the unit matrix.
    matmult(&n, &n, amat0, ainv, cmat);
    s_wsle(&io_32);
    put_literal(unit_heading);
    e_wsle();
    for (int32_t i = 1; i <= n; ++i) {
        for (int32_t j = 1; j <= n; ++j) {
            // Passing through the integer kk drops small rounding errors, so entries close to 1 or
            // 0 are printed as whole numbers. cmat is overwritten and the unrounded product is
            // lost.
            kk = exer2::round_entry(element(cmat, n, i, j));
            element(cmat, n, i, j) = kk;
        }
    }
    for (int32_t i = 1; i <= n; ++i) {
        s_wsle(&io_33);
        for (int32_t j = 1; j <= n; ++j) put_double(element(cmat, n, i, j));
        e_wsle();
    }

    // The check lines were the last output to unit 25, so it can be closed; the rest goes to unit
    // 6.
    f_clos(&cl_1);
    s_wsle(&io_34);
    put_literal(end_banner);
    e_wsle();
    s_wsle(&io_35);
    e_wsle();
    // The pause comes before the stop, so the end banner is already out while the program waits.
    s_paus(no_message, text_length(no_message));
    s_stop(no_message, text_length(no_message));
}
