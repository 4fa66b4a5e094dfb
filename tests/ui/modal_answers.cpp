#include "modal_answers.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>

ModalAnswers::ModalAnswers() {
    connect(&m_timer, &QTimer::timeout, this, [this] { Tick(); });
}

void ModalAnswers::Run(const std::function<void()>& call) {
    m_timer.start(10);
    call();
    m_timer.stop();
}

void ModalAnswers::Close(QWidget* modal) {
    if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        if (QAbstractButton* ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    } else if (auto* dialog = qobject_cast<QDialog*>(modal)) {
        dialog->reject();
    } else {
        modal->close();
    }
}

void ModalAnswers::Tick() {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal || modal == m_last) return;
    m_last = modal;
    if (auto* box = qobject_cast<QMessageBox*>(modal)) messages.append(box->text());
    if (!m_answers.empty()) {
        Answer answer = std::move(m_answers.front());
        m_answers.pop_front();
        ++answered;
        // Run after this tick: a timer does not fire again while its own slot runs, so an
        // answer that opens the next modal window must not run inside it.
        QPointer<QWidget> target(modal);
        QTimer::singleShot(0, this, [answer = std::move(answer), target] {
            if (target) answer(target);
        });
        return;
    }
    if (!qobject_cast<QMessageBox*>(modal)) ++unexpected;
    Close(modal);
}
