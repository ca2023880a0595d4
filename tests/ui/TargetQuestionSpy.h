#pragma once

#include <QApplication>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <memory>

#include "ui/widgets/TargetExistsForm.h"

// Answers the next target-exists question, found among the top-level windows, by a key sent
// to the widget that has the focus; records what it asked.
struct TTargetQuestionSpy {
  QString Text;
  int Count = 0;

  void AnswerNext(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    auto* timer = new QTimer;
    timer->setInterval(5);
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [this, timer, tries, key, modifiers] {
      TTargetExistsForm* form = nullptr;
      for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* f = qobject_cast<TTargetExistsForm*>(w); f != nullptr && f->isVisible()) form = f;
      }
      // Keys go to the window once it has the focus.
      const bool ready = form != nullptr && QApplication::activeWindow() == form;
      if (!ready && ++*tries < 1000) return;
      timer->stop();
      timer->deleteLater();
      if (form == nullptr) return;
      ++Count;
      for (QLabel* label : form->findChildren<QLabel*>()) Text += label->text() + QLatin1Char('\n');
      QWidget* focus = QApplication::focusWidget();
      QTest::keyClick(focus != nullptr && form->isAncestorOf(focus) ? focus : form, key, modifiers);
    });
    timer->start();
  }
};
