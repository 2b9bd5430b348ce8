/*
 * Keeps one QTimer per id and reuses it: a killed timer stays in the map, so Interval still gives
 * its last interval while IsRunning says false.
 */
#include "Timers.h"

void TimerSet::SetTimer(int id, int milliseconds, std::function<void(int)> tick) {
  auto& timer = m_timers[id];
  if (!timer) timer = std::make_unique<QTimer>();
  // Without this the reused timer would call the old tick as well as the new one.
  timer->disconnect();
  QObject::connect(timer.get(), &QTimer::timeout, this, [id, tick] { tick(id); });
  timer->start(milliseconds);
}

void TimerSet::KillTimer(int id) {
  auto it = m_timers.find(id);
  if (it != m_timers.end()) it->second->stop();
}

bool TimerSet::IsRunning(int id) const {
  auto it = m_timers.find(id);
  return it != m_timers.end() && it->second->isActive();
}

int TimerSet::Interval(int id) const {
  auto it = m_timers.find(id);
  return it != m_timers.end() ? it->second->interval() : 0;
}
