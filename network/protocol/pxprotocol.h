#pragma once

#include <QtGlobal>

// Numbers shared by the classroom client and server: the protocol version,
// the command table and the result codes carried in a reply's state.
namespace PxProtocol {

constexpr quint32 PROTOCOL_VERSION = 20130723;

enum Command : quint32 {
    CMD_MIRROR = 11,
    CMD_AUTORIZATION = 18,
    CMD_GET_ROJECTS_LIST = 20,
    CMD_GET_ROJECT = 21,
    CMD_SAVE_ROJECT = 22,
    CMD_DELET_ROJECT = 24,
    CMD_LAST_MODIFIED = 25
};

enum Result : qint32 {
    RES_SUCCESS = 1,
    RES_LOGIN_ACCEPTED = 118,
    RES_NOT_AUTHORIZED = -102,
    RES_NOT_CONNECTED = -103,
    RES_INTERNAL_ERROR = -1001,
    RES_UNKNOWN_COMMAND = -1002,
    RES_INCORRECT_SERVER = -1003,
    RES_CONNECT_FAILED = -1004,
    RES_TIMEOUT = -1005,
    RES_VERSION_MISMATCH = -1012,
    RES_LOGIN_REFUSED = -1019,
    RES_NO_SUCH_PROJECT = -1021,
    RES_WRITE_DENIED = -1050
};

// Handshake code letters.
constexpr char WELCOME_PROPOSAL = 'U';
constexpr char WELCOME_AGREED = 'X';
constexpr char WELCOME_COUNTER = 'H';
constexpr char WELCOME_REFUSED = 'c';

// Document type of every XML body of the protocol.
constexpr const char *XML_DOCTYPE = "PxServer";

} // namespace PxProtocol
