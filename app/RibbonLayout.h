#pragma once
// The program's ribbon layout: the application menu, the main categories Room, Symbol, View and
// Device, the "Tools" categories of the five editing contexts, and the "Style" and "About"
// elements of the tab row. The categories stand at fixed indexes that the shell addresses.

#include "platform/gui/Ribbon.h"
#include "view/CommandIds.h"

// Category indexes (0 is the application button).
inline constexpr int kRibbonFileCategory = 0;
inline constexpr int kRibbonRoomCategory = 1;
inline constexpr int kRibbonSymbolCategory = 2;
inline constexpr int kRibbonViewCategory = 3;
inline constexpr int kRibbonDeviceCategory = 4;
inline constexpr int kRibbonRoomsToolsCategory = 5;
inline constexpr int kRibbonSymbolsToolsCategory = 6;
inline constexpr int kRibbonComputeToolsCategory = 7;
inline constexpr int kRibbonTransformToolsCategory = 8;
inline constexpr int kRibbonPathToolsCategory = 9;

// Panels that the program fills at run time.
inline constexpr int kRibbonSymbolGalleryPanel = 0;  // of the Symbol category
inline constexpr int kRibbonViewLayersPanel = 5;     // of the View category
inline constexpr int kRibbonRoomsLayersPanel = 3;    // of the Rooms context's Tools
inline constexpr int kRibbonDeviceDistoPanel = 1;    // of the Device category
inline constexpr int kRibbonSymbolsDevicePanel = 2;  // of the Symbols context's Tools

// The whole static layout.
RibbonModel BuildRibbonLayout();

// The context whose tab an editing context (1 to 9) shows: 0 for none (context 1), -1 for a
// value that changes no tab.
int RibbonContextForEditingContext(int context);
