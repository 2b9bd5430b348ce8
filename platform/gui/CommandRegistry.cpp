#include "CommandRegistry.h"

#include <QCoreApplication>
#include <QTimer>

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) {}

CommandRegistry::~CommandRegistry() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->removeEventFilter(this);
}

QAction* CommandRegistry::Define(int id, const QString& text, Action action, Rule rule, const QKeySequence& shortcut) {
  Entry& entry = m_commands[id];
  if (entry.action == nullptr) {
    entry.action = new QAction(text, this);
    entry.action->setData(id);
    connect(entry.action, &QAction::triggered, this, [this, id] { Execute(id); });
  }
  entry.action->setText(text);
  if (!shortcut.isEmpty()) entry.action->setShortcut(shortcut);
  entry.run = std::move(action);
  entry.rule = std::move(rule);
  return entry.action;
}

QAction* CommandRegistry::ActionFor(int id) {
  auto it = m_commands.find(id);
  if (it != m_commands.end()) return it->second.action;
  return Define(id, QString::number(id), {}, {});
}

bool CommandRegistry::Execute(int id) {
  auto it = m_commands.find(id);
  if (it == m_commands.end() || !it->second.run) return false;
  if (!StateOf(id).enabled) return false;
  it->second.run();
  emit executed(id);
  Refresh();
  return true;
}

CommandState CommandRegistry::StateOf(int id) {
  CommandState state;
  auto it = m_commands.find(id);
  if (it == m_commands.end()) {
    state.enabled = false;
    return state;
  }
  // A command without an action is shown disabled, as a menu entry without a handler is.
  state.enabled = static_cast<bool>(it->second.run);
  if (it->second.rule) it->second.rule(state);
  return state;
}

void CommandRegistry::Refresh() {
  m_refreshPending = false;
  for (auto& [id, entry] : m_commands) {
    const CommandState state = StateOf(id);
    entry.action->setEnabled(state.enabled);
    entry.action->setCheckable(state.checkable || state.checked);
    entry.action->setChecked(state.checked);
    if (!state.text.isEmpty()) entry.action->setText(state.text);
  }
}

void CommandRegistry::RefreshAfterEveryEvent() {
  if (QCoreApplication::instance() != nullptr) QCoreApplication::instance()->installEventFilter(this);
}

bool CommandRegistry::eventFilter(QObject*, QEvent*) {
  if (!m_refreshPending) {
    m_refreshPending = true;
    QTimer::singleShot(0, this, [this] {
      if (m_refreshPending) Refresh();
    });
  }
  return false;
}
