#pragma once

class QObject;

// A run with nobody at the screen (--screenshot): nothing may wait for a click.

// Every message box that appears (also inside a nested modal loop) is printed
// to standard error and answered with its default button; any other modal
// dialog but the console (the error window) is printed with its text and
// answered with its default button, or cancelled when it has none. Stops
// with owner.
void answerDialogsUnattended(QObject *owner);

// Ends the process with exit code 124 after the given seconds, whatever the
// user-interface thread is doing by then.
void limitRunTime(int seconds);
