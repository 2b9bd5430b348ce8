#pragma once
// The program's commands by id: an action with its text, shortcut and the rule that says whether
// it is enabled and checked. Every widget that runs a command (ribbon, menu, shortcut) goes
// through the registry, and after every dispatched event the registry asks each rule again, so
// that what is shown enabled and checked follows the program's state.

#include <QAction>
#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>

// What a command's rule decides.
struct CommandState {
  bool enabled = true;
  bool checked = false;
  bool checkable = false;
  QString text;  // empty: keep the text
};

class CommandRegistry : public QObject {
  Q_OBJECT

 public:
  explicit CommandRegistry(QObject* parent = nullptr);
  ~CommandRegistry() override;

  using Action = std::function<void()>;
  using Rule = std::function<void(CommandState&)>;

  // Defines (or redefines) a command. The QAction is made once per id and kept.
  QAction* Define(int id, const QString& text, Action action, Rule rule = {}, const QKeySequence& shortcut = {});
  // The action of a command, made with the id as text when the command is not defined yet.
  QAction* ActionFor(int id);
  bool IsDefined(int id) const { return m_commands.count(id) != 0; }
  // Runs the command when it is defined and enabled; true when it ran.
  bool Execute(int id);
  // Asks every rule again.
  void Refresh();
  CommandState StateOf(int id);

  // Refreshes after every event the application dispatches (coalesced to one refresh per pass
  // of the event loop).
  void RefreshAfterEveryEvent();

 signals:
  void executed(int id);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QAction* action = nullptr;
    Action run;
    Rule rule;
  };
  std::map<int, Entry> m_commands;
  bool m_refreshPending = false;
};
