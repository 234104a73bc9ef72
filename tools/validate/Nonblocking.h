#pragma once

// Marks a function as a real-time entry: under clang's RealtimeSanitizer every allocation,
// lock or blocking system call made beneath it ends the run with a report. Other compilers
// ignore the mark.
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::nonblocking)
#define ORVANE_NONBLOCKING [[clang::nonblocking]]
#endif
#endif
#ifndef ORVANE_NONBLOCKING
#define ORVANE_NONBLOCKING
#endif
