#include "HelpWindow.h"

#include <QAction>
#include <QFileInfo>
#include <QTextBrowser>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setAttribute(Qt::WA_DeleteOnClose);
  // The main window's closing ends the program, whether help is open or not.
  setAttribute(Qt::WA_QuitOnClose, false);
  setWindowTitle("KOV Help");
  resize(760, 640);

  m_pBrowser = new QTextBrowser(this);
  // Links to other pages of the help open here; a link out of it (a web address) goes to the
  // desktop, which knows what to do with it if anything does.
  m_pBrowser->setOpenLinks(true);
  m_pBrowser->setOpenExternalLinks(true);

  auto* bar = new QToolBar(this);
  m_pBack = bar->addAction("Back", m_pBrowser, &QTextBrowser::backward);
  m_pForward = bar->addAction("Forward", m_pBrowser, &QTextBrowser::forward);
  bar->addAction("Contents", m_pBrowser, &QTextBrowser::home);
  m_pBack->setShortcut(QKeySequence::Back);
  m_pForward->setShortcut(QKeySequence::Forward);
  m_pBack->setEnabled(false);
  m_pForward->setEnabled(false);
  connect(m_pBrowser, &QTextBrowser::backwardAvailable, m_pBack, &QAction::setEnabled);
  connect(m_pBrowser, &QTextBrowser::forwardAvailable, m_pForward, &QAction::setEnabled);
  connect(m_pBrowser, &QTextBrowser::sourceChanged, this, &HelpWindow::OnSourceChanged);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(bar);
  layout->addWidget(m_pBrowser);
}

void HelpWindow::ShowPage(const QString& path) {
  m_pBrowser->setSearchPaths({QFileInfo(path).absolutePath()});
  m_pBrowser->setSource(QUrl::fromLocalFile(path));
}

void HelpWindow::OnSourceChanged(const QUrl&) {
  const QString title = m_pBrowser->documentTitle();
  // The pages name themselves ("KOV – Room").
  setWindowTitle(title.isEmpty() ? QString("KOV Help") : title);
}
