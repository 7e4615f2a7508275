/* C entry points of the Bluetooth printer library "BTPrinterDLL.dll", loaded at run time from
   the program directory. The program calls only these seven; a library that lacks one of them
   cannot be used. */
#pragma once

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define BTP_EXPORT __attribute__((visibility("default")))

/* Result codes of the library. */
enum {
    BTP_RESULT_OK = 0,
    BTP_RESULT_FAILED = 1,
    BTP_RESULT_BUFFER_TOO_SMALL = 2,
    BTP_RESULT_BUSY = 3,
    BTP_RESULT_SCAN_FAILED = 4,
    BTP_RESULT_NOT_CONNECTED = 5,
    BTP_RESULT_CONNECTED = 6
};

/* Prepares the library for one print job; a result code. */
BTP_EXPORT int32_t BTP_Initialize(void);
/* Wakes the printer up; a result code. */
BTP_EXPORT int32_t BTP_WakeUp(void);
/* Connects to the configured printer when enable is non-zero; a result code. */
BTP_EXPORT int32_t BTP_AutoConnect(int32_t enable);
/* Prints length bytes from data as they are; a result code, 0 when all of them went out. */
BTP_EXPORT int32_t BTP_PrintText(const uint8_t* data, int32_t length);
/* Non-zero lowest byte: a printer is connected. */
BTP_EXPORT int32_t BTP_GetConnectionStatus(void);
/* Ends the connection to the printer; a result code. */
BTP_EXPORT int32_t BTP_Disconnect(void);
/* Ends the print job; a result code. */
BTP_EXPORT int32_t BTP_Close(void);

typedef int32_t (*BTP_Initialize_t)(void);
typedef int32_t (*BTP_WakeUp_t)(void);
typedef int32_t (*BTP_AutoConnect_t)(int32_t enable);
typedef int32_t (*BTP_PrintText_t)(const uint8_t* data, int32_t length);
typedef int32_t (*BTP_GetConnectionStatus_t)(void);
typedef int32_t (*BTP_Disconnect_t)(void);
typedef int32_t (*BTP_Close_t)(void);

#ifdef __cplusplus
}
#endif
