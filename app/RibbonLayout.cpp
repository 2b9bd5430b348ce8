/*
 * Describes the whole ribbon as data: the File menu, the fixed categories, the categories tied to
 * an editing context, and the elements on the tab row. BuildRibbonLayout fills one RibbonModel
 * through a helper per part, and each button or menu item carries just a text and a command id,
 * with no handler. The order of the calls fixes the category indexes, and the order inside a
 * helper fixes the panel indexes. The gallery code finds its panels by such indexes, so new
 * categories and panels must not shift them unnoticed. RibbonContextForEditingContext supplies the
 * ids that link an editing context to its category.
 */
#include "app/RibbonLayout.h"

namespace {

// An entry with items is a submenu, and leaving them out gives a plain command. In the texts, &
// marks the shortcut letter and a tab sets off the key combination shown at the right.
RibbonMenuItem Item(const char* text, int id, std::vector<RibbonMenuItem> items = {}) {
  return RibbonMenuItem{text, id, std::move(items), false};
}

// Differs from Item only in the last flag, which sets the entry apart as one for the bottom of the
// application menu. Such an entry has no submenu.
RibbonMenuItem BottomItem(const char* text, int id) {
  return RibbonMenuItem{text, id, {}, true};
}

// The zoom and pan panel that the View category and every context repeat.
void AddNavigatePanel(RibbonCategory& category, bool withFit) {
  // The panel takes the next free index in its category, so where a helper calls this decides the
  // indexes of the panels after it.
  RibbonPanel& panel = category.AddPanel("Navigate 2D");
  panel.AddButton("Pan", ID_PANMODE);
  std::vector<RibbonMenuItem> extents = {Item("Previous", ID_VIEW_ZOOM_PREVIOUS), Item("Realtime", ID_ZOOMMODE),
                                         Item("Window", ID_VIEW_ZOOMTOWINDOW)};
  // Fit is only an extra entry in the list. The split button's own command is ID_ZOOMTOFIT in both
  // cases, so fitting is offered without the entry too.
  if (withFit) extents.push_back(Item("Fit", ID_ZOOMTOFIT));
  panel.AddSplitButton("Extents", ID_ZOOMTOFIT, std::move(extents));
  panel.AddButton("Room", ID_VIEW_ZOOMTOFIRROOM);
  panel.AddButton("Wall Length", ID_VIEW_ZOOMTOFITWALL);
}

void AddApplicationMenu(RibbonModel& model) {
  model.applicationButtonText = "File";
  // The assignment replaces the whole menu, so it must list every entry. Import, Export and
  // Options each carry the id of their first subentry as their own command; when that subentry
  // changes, the parent's id has to follow.
  model.applicationMenu = {
      Item("&New", ID_FILE_NEW),
      Item("&Open...", ID_FILE_OPEN),
      Item("&Save", ID_FILE_SAVE),
      Item("Save &As...", ID_FILE_SAVE_AS),
      Item("&Import Data", ID_FILE_IMPORT_DXFPOLYLINE,
           {Item("&DXF Polyline(s)...", ID_FILE_IMPORT_DXFPOLYLINE),
            Item("&Control File...", ID_FILE_IMPORT_STATIONSTEXTFILE),
            Item("E&xternal Reference\tAlt+X", ID_FILE_DATATRANSFER_IMPORTDATA_EXTERNALREFERENCE)}),
      Item("&Export Data", ID_EXPORTDXF,
           {Item("Generic &DXF...", ID_EXPORTDXF), Item("&Section Data...", ID_EXPORTLISP),
            Item("&Control File (X,Y,Z,Station Name)...", ID_FILE_EXPORT_STATIONSTEXTFILE),
            Item("&Control File (X,Y,Z,Instrument Height,Station Name)...", ID_FILE_EXPORT_STATIONSTEXTFILE2),
            Item("&Tessaro", ID_FILE_DATATRANSFER_EXPORTDATA_TESSARO)}),
      Item("O&ptions", ID_OPTIONS,
           {Item("&Preferences...", ID_OPTIONS), Item("&Settings...", ID_FILE_SETTINGS),
            Item("S&tatistics...", ID_FILE_PROPERTIES)}),
      BottomItem("Help", ID_FILE_HELP_CONTENTS),
      BottomItem("E&xit KOV", ID_APP_EXIT),
  };
  // The category gets no panels, but it takes index 0. Room is therefore 1, Symbol 2, View 3 and
  // Device 4, and the context categories follow from 5; without this line every later index would
  // drop by one.
  model.AddCategory("File");
}

void AddRoomCategory(RibbonModel& model) {
  // The panels here are complete as built: unlike Symbol, View and the Rooms context, this
  // category has no panel left for a run-time gallery.
  RibbonCategory& room = model.AddCategory("Room");
  RibbonPanel& start = room.AddPanel("Start Room");
  start.AddButton("From Another Room", ID_ADDROOMFROMROOM);
  start.AddButton("From Arbitrary Point", ID_ADDNEWARBITRARY);
  start.AddButton("Continue Room", ID_CONTINUE_EXISTING_ROOM);
  start.AddButton("From a Symbol", ID_ROOM_STARTROOM_FROMASYMBOL);
  RibbonPanel& edit = room.AddPanel("Edit");
  edit.AddButton("Transform Room(s)", ID_ROOM_TRANSFORM);
  edit.AddButton("Delete", ID_ROOM_DELETEROOM);
  edit.AddButton("Adjust", ID_ROOM_ADJUSTROOM);
  // Stands among the room commands, although its id belongs to the file commands.
  edit.AddButton("File Transformation", ID_FILE_FILETRANSFORMATION);
  RibbonPanel& attributes = room.AddPanel("Attributes");
  attributes.AddButton("Add Attributes", ID_ROOMLABEL);
  attributes.AddButton("Move Attributes", ID_ROOM_MOVEATTRIBUTES);
  attributes.AddButton("Move Properties", ID_ROOM_MOVEDETAILS);
  attributes.AddButton("Create Template", ID_VIEW_LOADFIELDS);
}

void AddSymbolCategory(RibbonModel& model) {
  RibbonCategory& symbol = model.AddCategory("Symbol");
  // Left empty on purpose: BuildSymbolGallery fills it from the document. It has to stay the first
  // panel and free of other elements, because ReplaceSymbolGallery removes whatever element comes
  // first.
  symbol.AddPanel("Gallery");
  RibbonPanel& symbols = symbol.AddPanel("Symbols");
  // In this panel each split button repeats its own command as the first menu entry, so adding is
  // reachable from both the button and its list. ID_ADDSYMBOL is also the symbol gallery's
  // command, so a handler receives the same id from the button and from a gallery.
  symbols.AddSplitButton("Add Symbol", ID_ADDSYMBOL,
                         {Item("Add Symbol", ID_ADDSYMBOL), Item("Edit Symbol", ID_ROOM_MODIFYSYMBOLS),
                          Item("Hide/Show", IDC_HIDE_SYMBOLS)});
  symbols.AddSplitButton("Add Beam", ID_ROOM_ADD_ADDBEAM,
                         {Item("Add Beam", ID_ROOM_ADD_ADDBEAM), Item("Edit Beam", ID_ROOM_EDIT_EDITBEAM)});
  symbols.AddSplitButton(
      "Add Stairs", ID_OBJECTS_ADD_STAIRS,
      {Item("Add Stairs", ID_OBJECTS_ADD_STAIRS), Item("Edit Stairs", ID_ROOM_OBJECTS_MODIFY_MODIFYSTAIRS)});
  symbols.AddSplitButton("Add Text", ID_ADDTEXT,
                         {Item("Add Text", ID_ADDTEXT), Item("Edit Text", ID_OBJECTS_MODIFY_MODIFYTEXT)});
  // A plain button, since there is no matching edit command to offer in a list.
  symbols.AddButton("Add Recess", ID_ROOM_EDIT_ADDRECESS);
  symbols.AddSplitButton("Add Grid", ID_ADD_GRID, {Item("Add Grid", ID_ADD_GRID), Item("Edit Grid", ID_EDIT_TILES)});
  symbols.AddSplitButton("Add Photo", ID_ROOM_ATTACHPHOTO,
                         {Item("Add Photo", ID_ROOM_ATTACHPHOTO), Item("Edit Photo", ID_EDIT_EDITPHOTO)});
  symbols.AddSplitButton("Add Ceiling Marker", ID_ADDHEIGHTMARKER,
                         {Item("Add Ceiling Marker", ID_ADDHEIGHTMARKER),
                          Item("Edit Ceiling Marker", ID_ROOM_OBJECTS_MODIFY_MODIFYCEILINGMARKER)});
  symbols.AddSplitButton("Add Floor Marker", ID_ADDFLOORMARKER,
                         {Item("Add Floor Marker", ID_ADDFLOORMARKER), Item("Edit Floor Marker", ID_EDIT_FLOOR)});
}

void AddViewCategory(RibbonModel& model) {
  RibbonCategory& view = model.AddCategory("View");
  // Takes panel index 0 here, so Report is 1, Dialogue 2, Query 3, Mode 4 and Layers 5.
  AddNavigatePanel(view, false);
  RibbonPanel& report = view.AddPanel("Report");
  report.AddButton("Room Missclousures", ID_ROOM_MISSCLOSURES);
  report.AddButton("Room Properties", ID_ROOM_ROOMPROPERTIES);
  RibbonPanel& dialogue = view.AddPanel("Dialogue");
  dialogue.AddButton("Symbol Manager", ID_SYMBOLMANAGER);
  dialogue.AddButton("Layer Manager", ID_VIEW_CATEGORY_MANAGER);
  dialogue.AddButton("Quick Symbol", ID_VIEW_QUICKSYMBOLDIALOG);
  dialogue.AddButton("Calculator", IDC_SHOW_CALCULATOR);
  RibbonPanel& query = view.AddPanel("Query");
  query.AddButton("Distance", ID_QUERY_DISTANCE_WALLWALL);
  query.AddButton("Room Links", ID_QUERY_ROOMLINKS);
  query.AddButton("Clear Selection", ID_QUERY_CLEARSELECTION);
  RibbonPanel& mode = view.AddPanel("Mode");
  mode.AddCheckBox("3D", ID_VIEW3D);
  mode.AddCheckBox("Plan", ID_VIEWPLAN);
  mode.AddCheckBox("Grid Snap", IDC_SNAPGRID);
  mode.AddCheckBox("Auto Zoom", IDC_KEEP_CENTER);
  // Sends the same id as Hide/Show under Add Symbol, so both places switch the same thing and one
  // handler serves them.
  mode.AddCheckBox("Hide Symbols", IDC_HIDE_SYMBOLS);
  // An empty panel for the layer gallery, which is made from the document's layers.
  // ReplaceLayersGallery removes the first element before it adds the new one, so a button placed
  // here would be removed in its stead.
  view.AddPanel("Layers");
}

void AddDeviceCategory(RibbonModel& model) {
  RibbonCategory& device = model.AddCategory("Device");
  RibbonPanel& station = device.AddPanel("Total Station");
  station.AddSplitButton("Total Station Setup", ID_STATION_SETUP,
                         {Item("Total Station Setup", ID_STATION_SETUP), Item("Edit Station", ID_TOOLS_MODIFYSTATION),
                          // The 3D Disto measures only once it was switched on in this run.
                          Item("Turn On Leica 3D Disto", ID_TURN_ON_3D_DISTO)});
  // The three ways to resect share one button; the first entry repeats the button's own command.
  station.AddSplitButton("Station Resection", ID_STATION_RESECTION,
                         {Item("Station Resection", ID_STATION_RESECTION),
                          Item("Wall Resection", ID_INSTRUMENT_TPS_NEWSETUP_WALLRESECTION),
                          Item("2 Points Resection", ID_POSITIONINSTRUMENT)});
  station.AddButton("Total Station Communications", ID_VIEW_INSTRUMENTSETUP);
  RibbonPanel& disto = device.AddPanel("Disto");
  disto.AddButton("Disto Communications", ID_VIEW_DISTOSETUP);
  // The two trigger boxes have separate ids, and the layout sets no tie between them. Which of
  // them is ticked has to be decided where the commands are handled.
  disto.AddCheckBox("Trigger Logger", ID_INSTRUMENT_DISTO_TRIGGER_AT_LOGGER);
  disto.AddCheckBox("Trigger Disto", ID_INSTRUMENT_DISTO_TRIGGER_AT_DISTO);
  RibbonPanel& connection = device.AddPanel("Connection Type");
  connection.AddCheckBox("Virtual COM port", ID_CHK_VRTULPORT);
}

void AddRoomsContext(RibbonModel& model) {
  // The second argument ties the category to an editing context, and the third is the heading of
  // that context. The id must be the one RibbonContextForEditingContext returns for context 4, or
  // the tab and the context no longer match.
  RibbonCategory& tools = model.AddCategory("Tools", ID_CONTEXT_ROOM, "Rooms");
  RibbonPanel& options = tools.AddPanel("Options");
  options.AddButton("Delete Previous Wall", ID_OPTIONS_REMOVELASTWALLBACKSPACE);
  options.AddButton("Enter Dimension", ID_OPTIONS_ENTERWALLLENGTHTYPEVALUE);
  options.AddButton("Undo\\Redo Last action", ID_OPTIONS_UNDOLASTFILLET);
  // AddMenu takes no command id, in contrast to AddSplitButton: this button can only open its
  // list. End Room below works the same way.
  options.AddMenu(
      "Fillet Wall",
      {Item("Wall", ID_OPTIONS_FILLETWALLS), Item("Concealed Return (4 Point)", ID_OPTIONS_FILLETCONCEALEDRETURN),
       Item("Concealed &Return (3 Point) This Wall Baseline", ID_OPTIONS_FILLETCONCEALEDRETURN3POINTO),
       Item("Concealed &Return (3 Point) Last Wall Baseline", ID_OPTIONS_FILLETCONCEALEDRETURN3POINTL)});
  options.AddButton("Match Bearing", ID_OPTIONS_MATCHWALLBEARING);
  options.AddButton("Type Bearing", ID_OPTIONS_TYPEBEARINGB);
  options.AddButton("Calculate Angle", ID_OPTIONS_CALCULATEANGLEC);
  options.AddMenu("End Room", {Item("At Start of the Room", ID_ENDROOM_ATSTARTOFROOM),
                               Item("At Another Room", ID_ENDROOM_ATANOTHERROOM),
                               Item("Create Rectangle", ID_ENDROOM_ATSTARTOFROOM)});
  AddNavigatePanel(tools, false);
  RibbonPanel& device = tools.AddPanel("Device");
  device.AddButton("Adjust to Total Station Measurement and Continue",
                   ID_OPTIONS_ADJUSTTOTOTALSTAIONMEASURMENTANDCONTINUE);
  device.AddButton("&Trigger Total Station", ID_OPTIONS_MEASURETOTALSTATIONM);
  device.AddButton("Trigger &Disto", ID_OPTIONS_DISTOMEASUREMENTD);
  // The second layer panel, at index 3 after Options, Navigate 2D and Device.
  // SelectLayerInGalleries marks the current layer both here and in the View category, so the two
  // galleries must list the same layers.
  tools.AddPanel("Layers");
}

void AddSymbolsContext(RibbonModel& model) {
  // Serves three editing contexts, 6, 7 and 9, so its buttons have to make sense in all of them.
  RibbonCategory& tools = model.AddCategory("Tools", ID_CONTEXT_SYMBOLS, "Symbols Context");
  RibbonPanel& freehand = tools.AddPanel("Freehand");
  // Freehand Off is both the button's own command and the first entry; the two modes that switch
  // freehand on are reached through the list.
  freehand.AddSplitButton("Freehand", ID_FREEHAND_OFF,
                          {Item("Freehand Off", ID_FREEHAND_OFF), Item("Freehand On Wall", ID_FREEHAND_ONWALL),
                           Item("Freehand Off Wall", ID_FREEHAND_OFFWALL)});
  freehand.AddButton("Snap to Wall Corner", ID_FREEHAND_SNAPTO_WALLCORNER);
  // The only call that asks for the Fit entry.
  AddNavigatePanel(tools, true);
  RibbonPanel& device = tools.AddPanel("Device");
  device.AddButton("Trigger Distance", ID_TPS_DISTANCE);
  device.AddButton("Intersect Wall", ID_TPS_INTERSECT);
  device.AddButton("Bluetooth", ID_CONNECT_BLUETOOTH);
}

void AddComputeContext(RibbonModel& model) {
  RibbonCategory& tools = model.AddCategory("Tools", ID_CONTEXT_COMPUTE, "Compute");
  RibbonPanel& walls = tools.AddPanel("Walls");
  // Here the button's own command, ID_CHANGELENGTH, is not repeated in the list, so changing a
  // length is offered by the button alone, while the list holds freezing and thawing.
  walls.AddSplitButton("Edit Walls", ID_CHANGELENGTH, {Item("Freez Walls", ID_FREEZE), Item("Thaw Walls", ID_THAW)});
  walls.AddButton("Add Vertex", ID_ADDVERTEX);
  walls.AddButton("Delete Vertex", ID_KILLVERTEX);
  RibbonPanel& computation = tools.AddPanel("Computation");
  computation.AddSplitButton("Add Cross-Brace", ID_ADDBRACE,
                             {Item("Add Cross-Brace", ID_ADDBRACE), Item("Edit Cross-Brace", ID_CHANGEBRACE)});
  computation.AddButton("Compute", ID_COMPUTE);
  computation.AddButton("Restore Measured Lengths", ID_ROOM_RESTOREMEASUREDLENGTHS);
  AddNavigatePanel(tools, false);
  // The Bluetooth button of the Symbols, Compute and Path contexts sends the same id, so one
  // handler serves all three.
  tools.AddPanel("Device").AddButton("Bluetooth", ID_CONNECT_BLUETOOTH);
}

void AddTransformContext(RibbonModel& model) {
  // Belongs to editing context 3. It has no Device panel, unlike the other context categories.
  RibbonCategory& tools = model.AddCategory("Tools", ID_CONTEXT_TRANSFORM, "Transform");
  RibbonPanel& transformation = tools.AddPanel("Transformation");
  transformation.AddButton("Transform to Measured Point", ID_ROOM_TRANSLATE_MOVETOMEASUREDPOINT);
  transformation.AddButton("By Arbitrary Amount...", ID_ROOM_TRANSLATE_MOVEBYARBITRARYAMOUNT);
  transformation.AddButton("To Arbitrary Point", ID_ROOM_TRANSLATE_MOVETOARBITRARYPOINT);
  RibbonPanel& rotation = tools.AddPanel("Rotation");
  rotation.AddButton("Rotate by Arbitrary Amount", ID_ROOM_TRANSLATE_ROTATE);
  rotation.AddButton("Rotate to Match Wall", ID_ROOM_TRANSLATE_ROTATETOMATCHWALL);
  AddNavigatePanel(tools, false);
}

void AddPathContext(RibbonModel& model) {
  RibbonCategory& tools = model.AddCategory("Tools", ID_CONTEXT_PATH, "Path");
  RibbonPanel& options = tools.AddPanel("Options");
  // The wall and bearing commands are those of the Rooms context, so a change to one of their
  // handlers affects both room and path drawing.
  options.AddButton("Enter Dimension", ID_OPTIONS_ENTERWALLLENGTHTYPEVALUE);
  options.AddButton("Delete Previous Wall", ID_OPTIONS_REMOVELASTWALLBACKSPACE);
  options.AddButton("Match Bearing", ID_OPTIONS_MATCHWALLBEARING);
  options.AddButton("Type Bearing", ID_OPTIONS_TYPEBEARINGB);
  options.AddButton("Calculate Angle", ID_OPTIONS_CALCULATEANGLEC);
  // Sends the command that the Rooms context uses for ending a room at its start. The id alone
  // does not tell the two apart; a handler that must do so has to look at the editing context.
  options.AddButton("End Path", ID_ENDROOM_ATSTARTOFROOM);
  AddNavigatePanel(tools, false);
  RibbonPanel& device = tools.AddPanel("Device");
  // This button has no command of its own; it shows disabled.
  device.AddButton("Trigger &Disto", 0);
  device.AddButton("Bluetooth", ID_CONNECT_BLUETOOTH);
}

void AddTabRowElements(RibbonModel& model) {
  // Id 0, because the element only opens its list and has no command of its own.
  // CKOVApp::ApplyLook gives false for an id that is not a look command, so a new style needs
  // support there as well.
  auto style = std::make_unique<CRibbonBaseElement>(RibbonElementKind::menu, 0, "Style");
  style->AddSubItem("Office 2007 (&Blue Style)", ID_APPLOOK_OFF_BLUE);
  style->AddSubItem("Office 2007 (B&lack Style)", ID_APPLOOK_OFF_BLACK);
  style->AddSubItem("Office 2007 (&Silver Style)", ID_APPLOOK_OFF_SILVER);
  style->AddSubItem("Office 2007 (&Aqua Style)", ID_APPLOOK_OFF_AQUA);
  style->AddSubItem("Win&dows 7", ID_APPLOOK_WINDOWS_7);
  // The model takes over the element, and style is null afterwards, so the entries must be added
  // before this line.
  model.tabElements.push_back(std::move(style));
  model.tabElements.push_back(std::make_unique<CRibbonBaseElement>(RibbonElementKind::button, ID_APP_ABOUT, "About"));
}

}  // namespace

// The order of the calls is part of the result: it sets the category indexes, so a new category is
// best added after the existing ones. The model owns its tab elements through unique_ptr and can
// therefore be moved out but not copied.
RibbonModel BuildRibbonLayout() {
  RibbonModel model;
  AddApplicationMenu(model);
  AddRoomCategory(model);
  AddSymbolCategory(model);
  AddViewCategory(model);
  AddDeviceCategory(model);
  AddRoomsContext(model);
  AddSymbolsContext(model);
  AddComputeContext(model);
  AddTransformContext(model);
  AddPathContext(model);
  AddTabRowElements(model);
  return model;
}

// Maps the number of an editing context to the id its category was given above; context 7, for
// example, gives ID_CONTEXT_SYMBOLS. A new context category needs a case here as well as its
// helper.
int RibbonContextForEditingContext(int context) {
  switch (context) {
    case 1:
      // Context 1 is known but has no category of its own. Its 0 differs from the -1 for unknown
      // numbers, so a caller can tell the two cases apart.
      return 0;
    case 2:
      return ID_CONTEXT_COMPUTE;
    case 3:
      return ID_CONTEXT_TRANSFORM;
    case 4:
      return ID_CONTEXT_ROOM;
    case 5:
      return ID_CONTEXT_PATH;
    // Context 8 is not in this group; it falls through to the default and gives -1.
    case 6:
    case 7:
    case 9:
      return ID_CONTEXT_SYMBOLS;
    default:
      return -1;
  }
}
