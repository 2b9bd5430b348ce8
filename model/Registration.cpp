// The run-time class registry of the plan model. The class information of every persistent
// class is defined here, so that any use of a model class links this file and its
// registration runs during static initialisation, before main, in the order below.

#include "model/AttributeData.h"
#include "model/Beam.h"
#include "model/Brace.h"
#include "model/Category.h"
#include "model/DistoBuffer.h"
#include "model/FileTransformation.h"
#include "model/GridManager.h"
#include "model/KOVDoc.h"
#include "model/Line.h"
#include "model/PlacedSymbol.h"
#include "model/PrecisionPoint.h"
#include "model/Region.h"
#include "model/Room.h"
#include "model/Shapes.h"
#include "model/Stair.h"
#include "model/Station.h"
#include "model/Symbol.h"
#include "model/TextMessage.h"
#include "model/Wall.h"

namespace {
constexpr std::uint16_t kSchema = 1234;
}

KOV_IMPLEMENT_SERIAL(CArc, kSchema)
KOV_IMPLEMENT_SERIAL(CArea, kSchema)
KOV_IMPLEMENT_SERIAL(CBeam, kSchema)
KOV_IMPLEMENT_SERIAL(CBeamEnd, kSchema)
KOV_IMPLEMENT_SERIAL(CBrace, kSchema)
KOV_IMPLEMENT_SERIAL(CBraceTriangle, kSchema)
KOV_IMPLEMENT_SERIAL(CCamera, kSchema)
KOV_IMPLEMENT_SERIAL(CCategory, kSchema)
KOV_IMPLEMENT_SERIAL(CCircle, kSchema)
KOV_IMPLEMENT_SERIAL(CDataTable, kSchema)
KOV_IMPLEMENT_SERIAL(CDistoBuffer, kSchema)
KOV_IMPLEMENT_SERIAL(CField, kSchema)
KOV_IMPLEMENT_SERIAL(CFieldChoice, kSchema)
KOV_IMPLEMENT_SERIAL(FileTransformation, kSchema)
KOV_IMPLEMENT_SERIAL(CFileTransformationManager, kSchema)
KOV_IMPLEMENT_SERIAL(CFloor, kSchema)
KOV_IMPLEMENT_SERIAL(CGridManager, kSchema)
KOV_IMPLEMENT_SERIAL(CLine, kSchema)
KOV_IMPLEMENT_SERIAL(CPlacedSymbol, kSchema)
KOV_IMPLEMENT_SERIAL(CPrecisionPoint, kSchema)
KOV_IMPLEMENT_SERIAL(CRegion, kSchema)
KOV_IMPLEMENT_SERIAL(CRoom, kSchema)
KOV_IMPLEMENT_SERIAL(CRoomDataField, kSchema)
KOV_IMPLEMENT_SERIAL(CRoomTable, kSchema)
KOV_IMPLEMENT_SERIAL(CSimpleLine, kSchema)
KOV_IMPLEMENT_SERIAL(CStair, kSchema)
KOV_IMPLEMENT_SERIAL(CStation, kSchema)
KOV_IMPLEMENT_SERIAL(CSymbol, kSchema)
KOV_IMPLEMENT_SERIAL(CSymbolLookUp, kSchema)
KOV_IMPLEMENT_SERIAL(CTextMessage, kSchema)
KOV_IMPLEMENT_SERIAL(CTriangle, kSchema)
KOV_IMPLEMENT_SERIAL(CWall, kSchema)
// The document is created by the application, never by a loader.
KOV_IMPLEMENT_DYNAMIC(CKOVDoc, kSchema)

namespace {

// Registration order is the order of the model's class table.
bool RegisterModelClasses() {
  ClassRegistry& r = ClassRegistry::Instance();
  for (const ClassInfo* info : {
           &CArc::classInfo,
           &CArea::classInfo,
           &CBeam::classInfo,
           &CBeamEnd::classInfo,
           &CBrace::classInfo,
           &CBraceTriangle::classInfo,
           &CCamera::classInfo,
           &CCategory::classInfo,
           &CCircle::classInfo,
           &CDataTable::classInfo,
           &CDistoBuffer::classInfo,
           &CField::classInfo,
           &CFieldChoice::classInfo,
           &FileTransformation::classInfo,
           &CFileTransformationManager::classInfo,
           &CFloor::classInfo,
           &CGridManager::classInfo,
           &CLine::classInfo,
           &CPlacedSymbol::classInfo,
           &CPrecisionPoint::classInfo,
           &CRegion::classInfo,
           &CRoom::classInfo,
           &CRoomDataField::classInfo,
           &CRoomTable::classInfo,
           &CSimpleLine::classInfo,
           &CStair::classInfo,
           &CStation::classInfo,
           &CSymbol::classInfo,
           &CSymbolLookUp::classInfo,
           &CTextMessage::classInfo,
           &CTriangle::classInfo,
           &CWall::classInfo,
       })
    r.Register(*info);
  return true;
}

const bool g_registered = RegisterModelClasses();

}  // namespace

// Referenced by code that must be sure the registry is filled (a loader linked on its own).
bool ModelClassesRegistered() {
  return g_registered;
}
