// Window, menu, command and message ids shared by the application shell's
// windows: the main window and its managers, the menu screens, the trainer
// and the name-entry window. Saved profiles and layouts carry some of these
// numbers, so they never change.
#pragma once

#include <cstdint>

// CMD_QUIT and CMD_EXIT belong to the menu host.
#include "gui/screens/menu_manager_wnd.h"

// Windows of the main window's tree.
constexpr int32_t IDW_MAIN = 20001;
constexpr int32_t IDW_ERROR_BOX = 20003;
constexpr int32_t IDW_MENU_MANAGER = 20005;
constexpr int32_t IDW_GAMES_MANAGER = 20006;
constexpr int32_t IDW_TRAINER = 20007;
constexpr int32_t IDW_KEYBOARD_LOGIN = 20113;
constexpr int32_t IDW_PUBLISH_PROCESS = 20127;
constexpr int32_t IDW_KEYBOARD_NAME = 20230;

// Menu ids (the factory's table) and IDM_CURRENT: keep the screen, new parameter.
constexpr int32_t IDM_CURRENT = -1;
constexpr int32_t IDM_INTRO = 20044;
constexpr int32_t IDM_DIPLOMA = 20049;
constexpr int32_t IDM_FIRST_START = 20054;
constexpr int32_t IDM_BRAIN_MARK = 20140;
constexpr int32_t IDM_BRAIN_TRAIN = 20150;
constexpr int32_t IDM_CALENDAR = 20172;
constexpr int32_t IDM_GRAPHICS = 20185;
constexpr int32_t IDM_FACTS = 20189;
constexpr int32_t IDM_AWARDS_LIST = 20199;
constexpr int32_t IDM_PROFILES = 20205;
constexpr int32_t IDM_HIGHSCORES = 20217;

// Menu parameters. The first three are how a run ended, which the games
// manager hands to the screen that started it (EMGResult).
enum EMGResult : int32_t { MGR_SCORED = 1, MGR_NO_SCORE = 2, MGR_ABORTED = 3 };
constexpr int32_t INTRO_NEW_PROFILE = 4;
constexpr int32_t DIPLOMA_BT = 5;
constexpr int32_t DIPLOMA_BM = 6;
constexpr int32_t DIPLOMA_BT_FROM_AWARDS = 7;
constexpr int32_t DIPLOMA_BM_FROM_AWARDS = 8;
constexpr int32_t BRAIN_MARK_FIRST_START = 9;
constexpr int32_t CALENDAR_AFTER_TRAINING = 10;

// Commands and messages.
constexpr int32_t MSG_COMMAND_STRING = 25;
constexpr int32_t CMD_HELP_OK = 20008;
constexpr int32_t CMD_INTRO_NEXT = 20046;
// The welcome's Back, when a new profile was asked for by a player who can
// go back to the profile screen.
constexpr int32_t CMD_INTRO_BACK = 20045;
constexpr int32_t CMD_EDIT_PUBLISH_OK = 20117;
constexpr int32_t CMD_EDIT_PUBLISH_CANCEL = 20118;
constexpr int32_t MSG_TRAINER_BACK = 20031;
constexpr int32_t MSG_TRAINER_NEXT = 20032;
constexpr int32_t MSG_TRAINER_CLOSE = 20033;
constexpr int32_t MSG_TRAINER_MODAL = 20034;
constexpr int32_t MSG_TRAINER_RESTORE = 20035;
constexpr int32_t MSG_KEYBOARD_OK = 20232;
constexpr int32_t MSG_KEYBOARD_CANCEL = 20233;
constexpr int32_t IDC_KEYBOARD_EDIT = 20234;
constexpr int32_t IDC_KEYBOARD_KEYS = 20235;

// Window result codes the application acts on (m_nResult of the root).
constexpr int32_t RESULT_QUIT = 1;
constexpr int32_t RESULT_MINIMIZE = 48;
constexpr int32_t RESULT_EXIT = 64;
constexpr int32_t RESULT_PREVIOUS_STATE = 96;
constexpr int32_t RESULT_SAVE_SETTINGS = 4098;
