#pragma once
// Every symbol the platform layer offers to the kernel and to hosts carries this macro;
// the library is built with hidden visibility.
#define KOVPLATFORM_EXPORT __attribute__((visibility("default")))
