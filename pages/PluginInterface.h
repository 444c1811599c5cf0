/* The C interface of plug-in page libraries. A plug-in is a shared library in the program folder
   that exports these functions by name. The page passes its own window (a QWidget*) to
   PQN_CreateView; the plug-in answers with a widget it made as a child of that window (the page
   sizes and shows it, and ignores anything that is not its child), then receives every instrument
   the page shows and is told once to delete its view when the page closes.

   A plug-in that exports PQN_SetHost is handed, right after PQN_CreateView, the page's services:
   it may place the terminal's small pages inside its own view and hand them instruments. Pages
   and small pages are named by numbers the page gives; no service takes an address to write to
   or a window of the plug-in's choosing. */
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
/* The kinds of small page a plug-in may ask for. */
#define PQN_SMALL_QUOTE_PAGE 1      /* one quote card of the instrument */
#define PQN_SMALL_DAY_BAR_PAGE 2    /* the instrument's code; its recent day bars kept in LMEDATA/ */

/* The page's services. `page` names the page; each call takes it first and does nothing (0) when
   it names no live page. A small page lies inside the plug-in's view at (x, y), in pixels of that
   view, with the size; sizes are kept within 0 to 4096. The small pages go with the plug-in's view. */
typedef struct PQN_Host {
  uint32_t size; /* sizeof(PQN_Host) as the page knows it */
  int32_t page;
  /* A new small page of the kind: its number (> 0), or 0. */
  int32_t (*CreateSmallPage)(int32_t page, int32_t kind, int32_t x, int32_t y, int32_t width, int32_t height);
  /* Moves a small page of the page: 1, or 0 for an unknown number. */
  int32_t (*MoveSmallPage)(int32_t page, int32_t smallPage, int32_t x, int32_t y, int32_t width, int32_t height);
  /* Hands a small page the instrument of the market type and code (the name is not read) and asks
     for its data: 1, or 0 when the number or the instrument is unknown. */
  int32_t (*SetSmallPageStock)(int32_t page, int32_t smallPage, const PQN_StockInfo* stock);
  /* Closes a small page: 1, or 0 for an unknown number. */
  int32_t (*DeleteSmallPage)(int32_t page, int32_t smallPage);
} PQN_Host;

/* The host stays valid until PQN_Delete of the view returns. */
typedef void (*PQN_SetHostFunction)(void* view, const PQN_Host* host);
/* Bound and kept; the page makes no call to them. */
typedef int32_t (*PQN_GetRequestDataFunction)(void* view, void* buffer, int32_t size);
typedef void (*PQN_OnDrawFunction)(void* view);
typedef void (*PQN_SetNewsDataFunction)(void* view, const void* data, int32_t size);

#ifdef __cplusplus
}
#endif

#endif
