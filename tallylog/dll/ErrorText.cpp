// GBK texts of the error numbers. The desktop program shows them in
// "无法创建日志，%s。", so each reads as the reason.
#include "tallylog.h"

extern "C" TALLYLOG_API const char* TALLYLOG_CALL GetErrorMsg(int error) {
    switch (error) {
        case TALLYLOG_OK:
            return "\xb3\xc9\xb9\xa6";  // 成功
        case TALLYLOG_E_ARGUMENT:
            return "\xb2\xce\xca\xfd\xce\xde\xd0\xa7";  // 参数无效
        case TALLYLOG_E_DIRECTORY:
            return "\xc4\xbf\xc2\xbc\xce\xde\xb7\xa8\xb4\xb4\xbd\xa8";  // 目录无法创建
        case TALLYLOG_E_OPEN:
            return "\xce\xc4\xbc\xfe\xce\xde\xb7\xa8\xb4\xf2\xbf\xaa";  // 文件无法打开
        case TALLYLOG_E_NOT_LOG:
            return "\xce\xc4\xbc\xfe\xb2\xbb\xca\xc7\xbd\xbb\xd2\xd7\xc8\xd5\xd6\xbe";  // 文件不是交易日志
        case TALLYLOG_E_TOO_MANY:
            return "\xb4\xf2\xbf\xaa\xb5\xc4\xc8\xd5\xd6\xbe\xb9\xfd\xb6\xe0";  // 打开的日志过多
        case TALLYLOG_E_WRITE:
            return "\xce\xc4\xbc\xfe\xd0\xb4\xc8\xeb\xca\xa7\xb0\xdc";  // 文件写入失败
        case TALLYLOG_E_HANDLE:
            return "\xc8\xd5\xd6\xbe\xbe\xe4\xb1\xfa\xce\xde\xd0\xa7";  // 日志句柄无效
        case TALLYLOG_E_TOO_LONG:
            return "\xc8\xd5\xd6\xbe\xce\xc4\xb1\xbe\xb9\xfd\xb3\xa4";  // 日志文本过长
        case TALLYLOG_E_MEMORY:
            return "\xc4\xda\xb4\xe6\xb2\xbb\xd7\xe3";  // 内存不足
        default:
            return "\xce\xb4\xd6\xaa\xb4\xed\xce\xf3";  // 未知错误
    }
}
