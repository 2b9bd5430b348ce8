// The laser meter's own words while walls are captured, and the downloaded readings the panes
// take.

#include <cmath>

#include "instruments/LaserWords.h"
#include "instruments/PackedAngles.h"
#include "platform/core/Prompt.h"
#include "platform/core/Text.h"
#include "platform/gui/Messages.h"
#include "view/KOVView.h"
#include "view/LaserMeterLink.h"
#include "view/ViewShell.h"

namespace {

// Meter keys, as the self-sending meters number them.
constexpr int kKeyZoomToRoom = 2;
constexpr int kKeyTurnLeft90 = 3;
constexpr int kKeyTurnLeft45 = 4;
constexpr int kKeyTurnRight90 = 6;
constexpr int kKeyTurnRight45 = 8;
constexpr int kKeyTwoShotDifference = 10;
constexpr int kKeyDeleteWall = 12;
constexpr int kKeyDeleteWallToo = 15;
constexpr int kZoomToRoomAtCursor = 2;
// Only the "Disto A6" takes a two-shot difference on its own key.
constexpr int kTwoShotMeterType = 3;

}  // namespace

void CKOVView::OnDeviceData(const std::string& word, int session) {
  LaserMeterLink* meter = Shell().LaserMeter();
  const MeterWord read = ReadMeterWord(word);
  if (read.kind == MeterWord::Kind::malformed) {
    // A word cut short, run into the next or with noise in front is no reading: a wall of its
    // digits would be one the meter never measured. The reader goes on by itself.
    if (session == CaptureSession()) ShowMessage(RejectedWordMessage(word));
    return;
  }
  if (read.kind == MeterWord::Kind::key) {
    switch (read.code) {
      case kKeyZoomToRoom:
        ZoomTo(kZoomToRoomAtCursor);
        break;
      case kKeyTurnLeft90:
      case kKeyTurnLeft45: {
        double& b = m_capture.bearing;
        b -= read.code == kKeyTurnLeft90 ? 90.0 : 45.0;
        // The meters have always shown north as 360 after a turn to the left.
        if (b <= 0.0) b += 360.0;
        RepaintOverlay();
        break;
      }
      case kKeyTurnRight90:
      case kKeyTurnRight45: {
        double& b = m_capture.bearing;
        b += read.code == kKeyTurnRight90 ? 90.0 : 45.0;
        if (b >= 360.0) b -= 360.0;
        RepaintOverlay();
        break;
      }
      case kKeyTwoShotDifference: {
        if (meter == nullptr || meter->MeterType() != kTwoShotMeterType) break;
        // The word was read for a capture that has ended: its difference belongs to no wall.
        if (session != CaptureSession()) break;
        StopBluetoothHandler();
        const double reading = meter->MeasureDistance();
        if (reading <= 0.0) {
          // A failed reading (already reported) would turn the pair into a wall of the other
          // reading's length: the pair is dropped.
          m_capture.pendingFirstDistance = 0.0;
        } else if (std::fabs(m_capture.pendingFirstDistance) < 1e-5) {
          m_capture.pendingFirstDistance = reading;
          meter->SetLaser(true);
        } else {
          const double difference = m_capture.pendingFirstDistance - reading;
          m_capture.pendingFirstDistance = 0.0;
          ApplyDistanceReading(MakeDistanceWord(difference), session);
        }
        StartBluetoothHandler();
        break;
      }
      case kKeyDeleteWall:
      case kKeyDeleteWallToo:
        PostMessageTo(this, WM_KEYDOWN, VK_BACK, 0);
        break;
      default:
        break;
    }
  } else if (read.kind == MeterWord::Kind::distance) {
    ApplyDistanceReading(word, session);
  }
  // A pause of the meter (blanks, a line end alone) is nothing. The reader goes on reading by
  // itself: it was never stopped for this word.
}

std::string CKOVView::FormatNumber(double packed) {
  return ::FormatNumber(packed);
}

bool CKOVView::TakeBufferedReading(double& value) {
  if (m_pDoc == nullptr) return false;
  CDistoBufferArray& buffer = m_pDoc->m_distoBuffer;
  if (buffer.IsEmpty() || buffer.m_nCursor >= buffer.GetSize()) return false;
  if (LaserMeterLink* meter = Shell().LaserMeter()) meter->MoveBufferSelection(1);
  const CDistoBuffer* reading = buffer.GetNext();
  if (reading == nullptr) return false;
  value = reading->m_dValue;
  return true;
}
