/* The C interface of plug-in page libraries. A plug-in is a shared library in the program folder
   that exports these functions by name. The page passes its own window (a QWidget*) to
   PQN_CreateView; the plug-in answers with a widget it made as a child of that window (the page
   sizes and shows it, and ignores anything that is not its child), then receives every instrument
   the page shows and is told once to delete its view when the page closes. */
#ifndef PAGES_PLUGIN_INTERFACE_H
#define PAGES_PLUGIN_INTERFACE_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The instrument handed to a plug-in: market type, code and short name as UTF-8, zero-ended. */
typedef struct PQN_StockInfo {
  uint16_t marketType;
  char code[8];
  char name[64];
} PQN_StockInfo;

typedef void* (*PQN_CreateViewFunction)(void* pageWindow, void* reserved);
typedef void (*PQN_SetStockInfoFunction)(void* view, const PQN_StockInfo* stock, uint32_t flags, int32_t value);
typedef void (*PQN_DeleteFunction)(void* view);
/* Bound and kept; the page makes no call to them. */
typedef int32_t (*PQN_GetRequestDataFunction)(void* view, void* buffer, int32_t size);
typedef void (*PQN_OnDrawFunction)(void* view);
typedef void (*PQN_SetNewsDataFunction)(void* view, const void* data, int32_t size);

#ifdef __cplusplus
}
#endif

#endif
