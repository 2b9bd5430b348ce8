#pragma once
// Timers keyed by id, as windows keep them: setting an id again restarts it with the new
// interval, killing it stops it.

#include <QObject>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

class TimerSet : public QObject {
 public:
  explicit TimerSet(QObject* parent = nullptr) : QObject(parent) {}

  // Starts (or restarts) timer `id`, calling `tick` with the id every `milliseconds`.
  void SetTimer(int id, int milliseconds, std::function<void(int)> tick);
  void KillTimer(int id);
  bool IsRunning(int id) const;
  int Interval(int id) const;

 private:
  std::map<int, std::unique_ptr<QTimer>> m_timers;
};
