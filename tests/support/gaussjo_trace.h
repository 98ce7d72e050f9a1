// The trace that gaussjo writes to the console, shared by the tests of the subroutine
// and of the whole exer2 run.
#pragma once

#include <string>

namespace recio_test {

inline const std::string gaussjo_rule = " ============================================\n";
inline const std::string gaussjo_trace_head = gaussjo_rule +
                                              " subroutine: Gauss-Jordan inverse of a matrix\n" +
                                              gaussjo_rule + " NO. OF ROWS\n";
inline const std::string gaussjo_trace_tail =
    gaussjo_rule + "   END Gauss-Jordan subroutine\n" + gaussjo_rule;

// The whole trace of the worked system a = ((1, 2), (3, 4)), b = (2, -3).
inline const std::string gaussjo_worked_trace = gaussjo_trace_head +
                                                " 2\n"
                                                " YOUR Input-MATRIX - \n"
                                                "  1.  2.\n"
                                                "  3.  4.\n"
                                                " B-Vector -\n"
                                                "  2. -3.\n"
                                                " FINAL Gauss-Jordan reduced MATRIX - \n"
                                                "  1.  0.\n"
                                                "  0. -2.\n"
                                                " FINAL Gauss-Jordan INVERSE MATRIX - \n"
                                                " -2.  1.\n"
                                                "  1.5 -0.5\n"
                                                " xvec(i)=...\n"
                                                " -7.  4.5\n" +
                                                gaussjo_trace_tail;

}  // namespace recio_test
