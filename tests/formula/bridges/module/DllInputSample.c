/* An outside input library for the DLLINPUT tests, written against the call record only. */
#include <string.h>

#include "formula/bridges/DllInputCall.h"

/* Twice parameter 1 plus parameter 2, from bar 10 on. */
int32_t CALC(DllInputCall* call) {
  if (call->parameter[0] == 0 || call->parameter[1] == 0) return -1;
  for (int32_t j = 0; j < call->barCount; ++j) call->result[j] = 2.0f * call->parameter[0][j] + call->parameter[1][j];
  return call->barCount > 10 ? 10 : 0;
}

/* What the host put into the record, one number per bar from bar 0. */
int32_t INFO(DllInputCall* call) {
  float facts[16] = {0};
  facts[0] = (float)call->size;
  facts[1] = (float)call->version;
  facts[2] = (float)call->parameterCount;
  facts[3] = (float)call->dataType;
  facts[4] = (float)call->firstBar1;
  facts[5] = call->parameterCount > 1 ? call->parameters[1].scalar : -1.0f;
  facts[6] = call->parameterCount > 1 ? (float)call->parameters[1].isSeries : -1.0f;
  facts[7] = (float)strlen(call->code);
  facts[8] = call->barCount > 0 ? call->bars[call->barCount - 1].close : -1.0f;
  facts[9] = call->barCount > 0 ? (float)call->bars[call->barCount - 1].date : -1.0f;
  facts[10] = call->parameterCount > 0 ? (float)call->parameters[0].isSeries : -1.0f;
  facts[11] = call->parameterCount > 0 ? (float)call->parameters[0].firstBar : -99.0f;
  facts[12] = call->parameter[2] == 0 ? 1.0f : 0.0f;
  facts[13] = call->finance != 0 ? 1.0f : 0.0f;
  facts[14] = (float)call->serial;
  facts[15] = call->code[0] == '6' ? 1.0f : 0.0f;
  for (int32_t j = 0; j < call->barCount && j < 16; ++j) call->result[j] = facts[j];
  return 0;
}

/* Produces nothing. */
int32_t NOTHING(DllInputCall* call) {
  (void)call;
  return -1;
}

/* The version of this build of the library, on every bar. */
int32_t VERSION(DllInputCall* call) {
  for (int32_t j = 0; j < call->barCount; ++j) call->result[j] = (float)SAMPLE_VERSION;
  return 0;
}
