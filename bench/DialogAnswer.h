#pragma once

class QWidget;

// Answers a dialog of the game as a player would: gives a name to the name
// dialog and dismisses any message.
void AnswerDialog(QWidget *dialog);
