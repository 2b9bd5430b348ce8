#pragma once
// The program's command ids, each defined once: the ribbon and the menus send them, the
// accelerators map keys to them, and the view and the shell define their handlers and enabling
// under them. The numbers are the resource ids the rest of the program keys on (the mode lists
// of enabled commands, the ribbon's elements), so they never change.

// The application menu: the drawing's file, the application's settings and help. The file and
// application ids are the class library's standard ones.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;  // the recent drawings, 57616 to 57619
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_FILE_PROPERTIES = 32831;
inline constexpr int ID_FILE_SETTINGS = 32891;
inline constexpr int ID_OPTIONS = 32806;
inline constexpr int ID_UNITS = 32927;
inline constexpr int ID_FILE_HELP_CONTENTS = 33050;

// Imports, exports and the file transformation.
inline constexpr int ID_FILE_IMPORT_DXFPOLYLINE = 32839;
inline constexpr int ID_FILE_IMPORT_STATIONSTEXTFILE = 32979;
inline constexpr int ID_FILE_DATATRANSFER_IMPORTDATA_EXTERNALREFERENCE = 33054;
inline constexpr int ID_EXPORTDXF = 32825;
inline constexpr int ID_EXPORTLISP = 32826;
inline constexpr int ID_FILE_EXPORT_STATIONSTEXTFILE = 32978;
inline constexpr int ID_FILE_EXPORT_STATIONSTEXTFILE2 = 33051;
inline constexpr int ID_FILE_DATATRANSFER_EXPORTDATA_TESSARO = 33052;
inline constexpr int ID_FILE_FILETRANSFORMATION = 33077;

// Rooms: starting one, its label, properties and details, deleting, merging and splitting.
inline constexpr int ID_ADDROOMFROMROOM = 32783;
inline constexpr int ID_ROOM_FROM_CONTROL_STATION = 32784;
inline constexpr int ID_ADDNEWARBITRARY = 32785;
inline constexpr int ID_CONTINUE_EXISTING_ROOM = 32830;
inline constexpr int ID_ROOM_STARTROOM_FROMASYMBOL = 33053;
inline constexpr int ID_CREATE_RECTANGLE = 32933;
inline constexpr int ID_ROOMLABEL = 32809;
inline constexpr int ID_ROOM_ROOMPROPERTIES = 32963;
inline constexpr int ID_ROOM_MOVEATTRIBUTES = 32976;
inline constexpr int ID_ROOM_MOVEDETAILS = 33110;
inline constexpr int ID_VIEW_LOADFIELDS = 32962;
inline constexpr int ID_ROOM_DELETEROOM = 32840;
inline constexpr int ID_MERGE_ROOMS = 32796;
inline constexpr int ID_SPLIT_REGION = 33002;
inline constexpr int ID_MATCH_CEILING_HEIGHT = 32810;
inline constexpr int ID_MATCH_FLOOR_LEVEL = 32811;
inline constexpr int ID_FLOORS = 32812;
inline constexpr int ID_ROOM_MISSCLOSURES = 32983;

// Adjusting a room's walls (the "Compute" tools).
inline constexpr int ID_ROOM_ADJUSTROOM = 32832;
inline constexpr int ID_CHANGELENGTH = 32798;
inline constexpr int ID_ADDBRACE = 32800;
inline constexpr int ID_CHANGEBRACE = 32801;
inline constexpr int ID_FREEZE = 32802;
inline constexpr int ID_THAW = 32803;
inline constexpr int ID_COMPUTE = 32804;
inline constexpr int ID_KILLVERTEX = 32805;
inline constexpr int ID_ADDVERTEX = 32808;
inline constexpr int ID_ROOM_RESTOREMEASUREDLENGTHS = 33037;

// Moving and turning rooms (the "Transform" tools).
inline constexpr int ID_ROOM_TRANSFORM = 32861;
inline constexpr int ID_ROOM_TRANSLATE_ROTATE = 32833;
inline constexpr int ID_ROOM_TRANSLATE_MOVEBYARBITRARYAMOUNT = 32834;
inline constexpr int ID_ROOM_TRANSLATE_MOVETOARBITRARYPOINT = 32835;
inline constexpr int ID_ROOM_TRANSLATE_MOVETOMEASUREDPOINT = 32836;
inline constexpr int ID_ROOM_TRANSLATE_ROTATETOMATCHWALL = 32837;

// Capture: how the next wall is measured or typed, fillets, and ending the room.
inline constexpr int ID_OPTIONS_MEASURETOTALSTATIONM = 32914;
inline constexpr int ID_OPTIONS_DISTOMEASUREMENTD = 32915;
inline constexpr int ID_OPTIONS_ENTERWALLLENGTHTYPEVALUE = 32916;
inline constexpr int ID_OPTIONS_CALCULATEANGLEC = 32917;
inline constexpr int ID_OPTIONS_TYPEBEARINGB = 32918;
inline constexpr int ID_OPTIONS_REMOVELASTWALLBACKSPACE = 32919;
inline constexpr int ID_OPTIONS_MATCHWALLBEARING = 32924;
inline constexpr int ID_OPTIONS_ADJUSTTOTOTALSTAIONMEASURMENTANDCONTINUE = 33038;
inline constexpr int ID_OPTIONS_FILLETWALLS = 33039;
inline constexpr int ID_OPTIONS_FILLETCONCEALEDRETURN = 33046;
inline constexpr int ID_OPTIONS_FILLETCONCEALEDRETURN3POINTO = 33047;
inline constexpr int ID_OPTIONS_FILLETCONCEALEDRETURN3POINTL = 33048;
inline constexpr int ID_OPTIONS_UNDOLASTFILLET = 33049;
inline constexpr int ID_ENDROOM_ATANOTHERROOM = 32930;
inline constexpr int ID_ENDROOM_ATSTARTOFROOM = 32931;

// Freehand capture on the path (the "Path" tools).
inline constexpr int ID_FREEHAND_ONWALL = 32938;
inline constexpr int ID_FREEHAND_OFFWALL = 32939;
inline constexpr int ID_FREEHAND_OFF = 32944;
inline constexpr int ID_TPS_DISTANCE = 32945;
inline constexpr int ID_TPS_INTERSECT = 32946;
inline constexpr int ID_FREEHAND_SNAPTO_WALLCORNER = 32953;

// Symbols, texts and the placed objects, and the panes that manage the symbols.
inline constexpr int ID_TOGGLE_SYMBOLS = 32779;
inline constexpr int ID_ADDSYMBOL = 32786;
inline constexpr int ID_ADDTEXT = 32789;
inline constexpr int ID_ADDTEXT_RIBBON = 33069;
inline constexpr int ID_SYMBOLMANAGER = 32795;
inline constexpr int ID_ROOM_MODIFYSYMBOLS = 32844;
inline constexpr int ID_OBJECTS_MODIFY_MODIFYTEXT = 32845;
inline constexpr int ID_OBJECTS_ADD_STAIRS = 32846;
inline constexpr int ID_VIEW_CATEGORY_MANAGER = 32855;
inline constexpr int ID_ROOM_OBJECTS_MODIFY_MODIFYSTAIRS = 32881;
inline constexpr int ID_ROOM_EDIT_ADDRECESS = 32986;
inline constexpr int ID_ROOM_ADD_ADDBEAM = 33040;
inline constexpr int ID_ROOM_EDIT_EDITBEAM = 33041;
inline constexpr int ID_TOGGLE_SYMBOL_PICK = 33055;
inline constexpr int ID_VIEW_QUICKSYMBOLDIALOG = 33058;
inline constexpr int ID_EDIT_TILES = 33065;
inline constexpr int ID_ADD_GRID = 33081;
inline constexpr int ID_ROOM_ATTACHPHOTO = 33111;
inline constexpr int ID_EDIT_EDITPHOTO = 33114;

// Floor and ceiling markers.
inline constexpr int ID_ADDHEIGHTMARKER = 32788;
inline constexpr int ID_ADDFLOORMARKER = 32790;
inline constexpr int ID_ADD_FLOOR_MARKER_AT_VERTEX = 32816;
inline constexpr int ID_ADD_CEILING_MARKER_AT_VERTEX = 32817;
inline constexpr int ID_ADD_FLOOR_MARKER_FROM_VERTEX = 32818;
inline constexpr int ID_ADD_CEILING_MARKER_FROM_VERTEX = 32819;
inline constexpr int ID_EDIT_FLOOR_MARKER_AT_CURSOR = 32892;
inline constexpr int ID_ROOM_OBJECTS_MODIFY_MODIFYCEILINGMARKER = 32893;
inline constexpr int ID_PLACE_CEILING_MARKERS = 32984;
inline constexpr int ID_PLACE_FLOOR_MARKERS = 32985;
inline constexpr int ID_EDIT_FLOOR = 33008;
inline constexpr int ID_ADD_FLOOR_MARKER_2 = 33071;

// Planes and the lines between their points.
inline constexpr int ID_ADD_PLANE_LINES = 32813;
inline constexpr int ID_SELECT_PLANE = 32815;
inline constexpr int ID_ADD_PLANE_POINTS = 32820;
inline constexpr int ID_ADD_PLANE = 32828;
inline constexpr int ID_OFFSET_PLANE = 32829;
inline constexpr int ID_TARGET_HEIGHT = 32841;
inline constexpr int ID_PLANE_LINE_STYLE_ON = 32842;
inline constexpr int ID_PLANE_LINE_STYLE_OFF = 32843;
inline constexpr int ID_ADD_LINES_BETWEEN_POINTS = 32847;
inline constexpr int ID_DELETE_LINES_BETWEEN_POINTS = 32848;
inline constexpr int ID_PLANE_POINT_STEP71 = 32849;
inline constexpr int ID_PLANE_POINT_STEP72 = 32850;

// The display: plan, elevation and 3D, zooming and panning.
inline constexpr int ID_TOGGLE_PAN_FLAG = 32780;
inline constexpr int ID_CENTER_ON_CURSOR = 32781;
inline constexpr int ID_ZOOMTOFIT = 32782;
inline constexpr int ID_CENTER_ON_CAPTURE = 32787;
inline constexpr int ID_VIEWPLAN = 32791;
inline constexpr int ID_VIEWELEVATION = 32792;
inline constexpr int ID_VIEW3D = 32793;
inline constexpr int ID_ZOOMMODE = 32823;
inline constexpr int ID_PANMODE = 32824;
inline constexpr int ID_VIEW_ZOOMTOFIRROOM = 32838;
inline constexpr int ID_VIEW_ZOOMTOWINDOW = 32886;
inline constexpr int ID_VIEW_ZOOM_PREVIOUS = 32934;
inline constexpr int ID_VIEW_ZOOMTOFITWALL = 32980;
inline constexpr int ID_ZOOMTOPATH = 33079;

// Queries and the selection of rooms.
inline constexpr int ID_QUERY_DISTANCE_WALLWALL = 32958;
inline constexpr int ID_QUERY_ROOMLINKS = 32964;
inline constexpr int ID_QUERY_CLEARSELECTION = 32965;
inline constexpr int ID_SHOW_SELECT_ROOMS = 32975;

// The total station: stations, set-up and resection.
inline constexpr int ID_STATION_ADD_FROM_AT = 32794;
inline constexpr int ID_POSITIONINSTRUMENT = 32807;
inline constexpr int ID_STATION_SETUP = 32876;
inline constexpr int ID_TOOLS_MODIFYSTATION = 32882;
inline constexpr int ID_TPS_OPTIONS = 32884;
inline constexpr int ID_INSTRUMENT_TPS_NEWSETUP_WALLRESECTION = 32926;
inline constexpr int ID_STATION_ADD_AT_CURSOR = 33001;
inline constexpr int ID_STATION_RESECTION = 33012;

// The instruments' connections and the laser meter.
inline constexpr int ID_VIEW_INSTRUMENTSETUP = 32797;
inline constexpr int ID_INSTRUMENT_DISTO_TRIGGER_AT_LOGGER = 32871;
inline constexpr int ID_DOWNLOAD_DISTO = 32873;
inline constexpr int ID_VIEW_DISTO_BUFFER = 32874;
inline constexpr int ID_INSTRUMENT_DISTO_TRIGGER_AT_DISTO = 32894;
inline constexpr int ID_VIEW_DISTOSETUP = 32923;
inline constexpr int ID_CONNECT_BLUETOOTH = 32981;
inline constexpr int ID_TURN_ON_3D_DISTO = 33068;
inline constexpr int ID_CHK_VRTULPORT = 33380;

// Controls of the ribbon and the left pane that act as commands.
inline constexpr int IDC_SNAPGRID = 1003;
inline constexpr int IDC_HIDE_SYMBOLS = 1016;
inline constexpr int IDC_LAYER_LIST = 1035;
inline constexpr int IDC_KEEP_CENTER = 1237;
inline constexpr int IDC_SHOW_CALCULATOR = 1246;

// The ribbon's context categories, one for each editing context that shows a "Tools" tab.
inline constexpr int ID_CONTEXT_ROOM = 33266;
inline constexpr int ID_CONTEXT_SYMBOLS = 33301;
inline constexpr int ID_CONTEXT_COMPUTE = 33304;
inline constexpr int ID_CONTEXT_TRANSFORM = 33315;
inline constexpr int ID_CONTEXT_PATH = 33322;

// The application's looks (the "Style" element of the ribbon's tab row).
inline constexpr int ID_APPLOOK_OFF_BLUE = 61220;
inline constexpr int ID_APPLOOK_OFF_BLACK = 61221;
inline constexpr int ID_APPLOOK_OFF_SILVER = 61222;
inline constexpr int ID_APPLOOK_OFF_AQUA = 61223;
inline constexpr int ID_APPLOOK_WINDOWS_7 = 61224;
