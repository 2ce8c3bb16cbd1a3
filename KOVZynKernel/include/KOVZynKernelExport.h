#pragma once
// Every exported class, function and variable of the library carries this macro; the library
// is built with hidden visibility.
#define KOVZYN_EXPORT __attribute__((visibility("default")))
