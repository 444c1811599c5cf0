/* The call record of outside input libraries: the interface against which a library placed in
 * the program's "ExternDll/" folder is written, so that formulas can call it through DLLINPUT.
 *
 * The library exports a C function of the shape DllInputFunction under the name the formula
 * gives after the "@". The host fills one record per call and frees it afterwards; the function
 * writes its results into `result` and returns the first bar that holds a result, or a negative
 * number when it produced nothing. Every array holds `barCount` elements; a missing value is the
 * float nearest to 2147483647. This header is plain C. */
#ifndef FORMULA_BUILTINS_DLLINPUTCALL_H
#define FORMULA_BUILTINS_DLLINPUTCALL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define DLLINPUT_INTERFACE_VERSION 528
#define DLLINPUT_MAX_PARAMETERS 4

/* Data type words of the period of the bars. */
#define DLLINPUT_DATA_MINUTE1 3
#define DLLINPUT_DATA_MINUTE5 4
#define DLLINPUT_DATA_MINUTE15 5
#define DLLINPUT_DATA_MINUTE30 6
#define DLLINPUT_DATA_MINUTE60 7
#define DLLINPUT_DATA_DAY 8
#define DLLINPUT_DATA_WEEK 9
#define DLLINPUT_DATA_MONTH 10
#define DLLINPUT_DATA_MULTI 12

/* One bar, in bar order. */
typedef struct DllInputBar {
  int32_t date; /* the bar's packed date word */
  float open;
  float high;
  float low;
  float close;
  float volume;
  float amount;
  int32_t reserved;
} DllInputBar;

/* One argument after the library name: its values (a series or a number repeated over every
 * bar) and the first bar that holds a value (-1 for a number, or when no bar holds one). */
typedef struct DllInputParameter {
  const float* values;
  float scalar;     /* the number of an argument that is not a series, else 0 */
  int32_t isSeries; /* 1 for a series, 0 for a number */
  int32_t firstBar;
} DllInputParameter;

typedef struct DllInputCall {
  int32_t size;    /* sizeof(DllInputCall) */
  int32_t version; /* DLLINPUT_INTERFACE_VERSION */
  uint32_t serial; /* the same number in every call */
  const char* code; /* the instrument's code, zero-terminated; empty without an instrument */
  int32_t reserved1;
  int32_t barCount;
  const DllInputBar* bars;
  void* reserved2;
  int32_t firstBar1; /* the first bar of parameter 1 that holds a value, or -1 */
  const float* parameter[DLLINPUT_MAX_PARAMETERS]; /* arguments 1 to 4, or null */
  float* result;       /* barCount floats, each the missing value until written */
  int32_t dataType;    /* DLLINPUT_DATA_..., 2 without a period, 0 for any other */
  const void* finance; /* reserved: 156 zero bytes */
  int32_t reserved3;
  int32_t parameterCount;                /* every argument after the library name */
  const DllInputParameter* parameters;   /* parameterCount entries, or null */
  int32_t reserved4[7];
} DllInputCall;

typedef int32_t DllInputFunction(DllInputCall* call);

#ifdef __cplusplus
}
#endif

#endif
