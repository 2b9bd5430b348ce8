#pragma once
// The view's seam to the laser meter and its reader thread: the meters that send their readings
// by themselves (types 2, 3 and 4) are read by a thread while a room or a path is captured, and
// the view starts and stops that thread as its modes change. The application provides it over
// its device object; tests use a fake that records the calls.

class LaserMeterLink {
 public:
  virtual ~LaserMeterLink() = default;

  // The meter's type index (0 "Disto Pro 3" ... 5 "Hilti PD25/28"); -1 when there is no meter.
  virtual int MeterType() = 0;
  // Whether the meter is there; the meter of the saved settings is opened the first time this
  // is asked with the port still closed.
  virtual bool IsConnected() = 0;
  // Whether the reader thread is reading (not stopped, no stop requested).
  virtual bool IsReading() = 0;
  // Starts the reader thread when it is stopped; a running reader follows the view's capture
  // session as it is now.
  virtual void StartReader() = 0;
  // The view's capture session moved on: a running reader's words carry the new session from
  // now on (a reader is never restarted for it, and the restart is skipped while one runs).
  virtual void FollowSession(int /*session*/) {}
  // Asks the reader to stop and waits for its end at most the time given; false when it did not
  // end in time (the caller goes on all the same).
  virtual bool StopReader(int timeoutMs) = 0;
  // Triggers one measurement and waits for it: the distance in metres, 0 or less when nothing
  // was measured (the meter's protocol reports its own errors). A link without a protocol
  // measures nothing.
  virtual double MeasureDistance() { return 0.0; }
  // Switches the meter's laser on or off.
  virtual void SetLaser(bool /*on*/) {}
  // The downloaded-readings pane, when open, follows a reading taken from the buffer.
  virtual void MoveBufferSelection(int /*delta*/) {}
};

// The meters whose readings arrive by themselves through the reader thread.
inline bool SendsReadingsItself(int meterType) {
  return meterType == 2 || meterType == 3 || meterType == 4;
}
