#pragma once
// The program's commands by id: an action with its text, shortcut and the rule that says whether
// it is enabled and checked. Every widget that runs a command (ribbon, menu, shortcut) goes
// through the registry, and once the events of a burst (a key, a click, a tick, a queued call) are
// through, the registry asks each rule again, so that what is shown enabled and checked follows
// the program's state; then the program goes idle until the next event that can change it.

#include <QAction>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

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
  // Runs the command when it is defined and enabled; true when it ran. Afterwards the keyboard is
  // back at its home, unless the command left it in a box or a pane of its own.
  bool Execute(int id);
  // Asks every rule again.
  void Refresh();
  CommandState StateOf(int id);

  // The widget that has the keyboard between commands (the drawing). The keys a user types after a
  // command from a button or a menu go there, not to the button clicked.
  void SetKeyboardHome(QWidget* home) { m_keyboardHome = home; }
  // A bar of commands (the ribbon): the keyboard never stays in it, nor in its drop-downs, once a
  // command has run.
  void AddCommandBar(QWidget* bar) { m_commandBars.emplace_back(bar); }

  // Refreshes after the events the application dispatches: one refresh per burst, asked for by
  // any event that can change the program's state, and by none that the refresh itself causes.
  void RefreshAfterEveryEvent();

 signals:
  void executed(int id);
  // After every refresh of the states.
  void refreshed();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Entry {
    QAction* action = nullptr;
    Action run;
    Rule rule;
  };
  // Gives the keyboard back to its home when nothing else took it.
  void ReturnKeyboardHome();
  bool InCommandBar(const QWidget* widget) const;

  std::map<int, Entry> m_commands;
  QPointer<QWidget> m_keyboardHome;
  std::vector<QPointer<QWidget>> m_commandBars;
  // Delivers the refresh asked for once the events already queued are through.
  QTimer m_refreshTimer;
  bool m_refreshing = false;
  // Where the last mouse move was: a move that did not move asks for nothing.
  QPointF m_lastMouse{-1e9, -1e9};
};
