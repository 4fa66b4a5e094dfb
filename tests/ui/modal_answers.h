// Answers the modal windows that open while a call runs, one scripted answer per window in the
// order they open; message boxes without an answer are confirmed and their texts recorded.
#pragma once

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

class ModalAnswers : public QObject {
  public:
    using Answer = std::function<void(QWidget*)>;

    ModalAnswers();

    ModalAnswers& Then(Answer answer) {
        m_answers.push_back(std::move(answer));
        return *this;
    }
    // Runs call; modal windows are answered while it waits in them.
    void Run(const std::function<void()>& call);

    // Texts of every message box seen, answered or not.
    QStringList messages;
    // Modal windows that came when no answer was left (message boxes excepted).
    int unexpected = 0;
    int answered = 0;

    // Confirms a message box, rejects any other dialog.
    static void Close(QWidget* modal);

  private:
    void Tick();

    std::deque<Answer> m_answers;
    QPointer<QWidget> m_last;
    QTimer m_timer;
};
