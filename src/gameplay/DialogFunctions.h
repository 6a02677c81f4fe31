// The dialog script functions: messages, questions, string and number input with their
// asynchronous forms, the in-window message and its settings, the menu, colour, file and
// folder pickers, and the error and information functions. InitInteractionFunctions
// registers them. Every modal one clears the input state afterwards, so that the key or click
// that closed it does not reach the game.
#pragma once

// Registers show_message, show_question, show_message_async, show_question_async, show_error,
// show_info and load_info.
void AddDialogFunctions();
// Registers show_message_ext, the message_ settings, show_menu, show_menu_pos, the get_
// input, colour, file and folder functions.
void AddMessageFunctions();
