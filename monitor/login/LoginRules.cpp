/*
 * Holds the login dialog's decisions that need no window. CheckLoginInput runs its checks in a
 * fixed order and returns the first refusal. The text functions map each refusal or
 * TradeInitialize result to the hint line's message. The random helpers draw from a generator the
 * caller owns.
 */
#include "login/LoginRules.h"

#include <algorithm>

#include "BridgeAbi.h"

namespace {

// Whether needle occurs in the GBK text starting on a character boundary (a
// trail byte of one character and the lead byte of the next are no match).
bool ContainsGbk(const std::string& text, const std::string& needle) {
    for (size_t i = 0; i + needle.size() <= text.size();) {
        if (text.compare(i, needle.size(), needle) == 0) {
            return true;
        }
        // A byte of 0x81 or above with another byte after it starts a two-byte character. Both
        // bytes are stepped over together, so a match is tried only where a character starts. A
        // lone high byte at the very end is stepped over by one.
        const bool lead = static_cast<unsigned char>(text[i]) >= 0x81 && i + 1 < text.size();
        i += lead ? 2 : 1;
    }
    return false;
}

}  // namespace

LoginRefusal CheckLoginInput(const LoginInput& input) {
    if (!input.serverSelected) {
        return LoginRefusal::NoServer;
    }
    if (input.account.empty() || input.password.empty()) {
        return LoginRefusal::MissingCredentials;
    }
    // A dynamic password cannot be checked here, so any non-empty value passes. Otherwise the
    // typed code must equal the shown one exactly.
    if (input.securityType == kSecurityDynamicPassword) {
        return input.code.empty() ? LoginRefusal::MissingDynamicPassword : LoginRefusal::None;
    }
    return input.code == input.expectedCode ? LoginRefusal::None : LoginRefusal::WrongCode;
}

const wchar_t* LoginRefusalText(LoginRefusal refusal) {
    switch (refusal) {
        case LoginRefusal::None:
            return L"";
        case LoginRefusal::NoServer:
            return L"请先选择交易服务器";
        case LoginRefusal::MissingCredentials:
            return L"请填写客户号及交易密码";
        case LoginRefusal::WrongCode:
            return L"请填入正确的验证码";
        case LoginRefusal::MissingDynamicPassword:
            return L"请填入正确的动态密码";
    }
    return L"";
}

const wchar_t* TradeInitializeFailureText(int result) {
    switch (result) {
        case BRIDGE_INIT_NO_CORE:
            return L"登录失败，文件 tradecore.dll 丢失或不正确。";
        case BRIDGE_INIT_FAILED:
            return L"登录失败，交易初始化失败。";
        case BRIDGE_INIT_LOGIN_FAILED:
            return L"登录失败。";
        case BRIDGE_INIT_INTERNAL:
            return L"登录失败，内部错误。";
        case BRIDGE_INIT_NO_MEMORY:
            return L"登录失败。内存不足，交易无法初始化。";
        // Every result not listed above gets the generic unknown-error text.
        default:
            return L"登录失败，未知错误。";
    }
}

const char* NetworkKindOfServer(const std::string& gbkServerName) {
    static const std::string unicom = "\xC1\xAA\xCD\xA8";  // 联通
    static const std::string netcom = "\xCD\xF8\xCD\xA8";  // 网通
    return ContainsGbk(gbkServerName, unicom) || ContainsGbk(gbkServerName, netcom) ? "2" : "1";
}

std::string MakeVerificationCode(std::mt19937& random) {
    std::uniform_int_distribution<int> digit(0, 9);
    std::string code;
    for (int i = 0; i < 4; ++i) {
        // Each of the four digits is drawn uniformly from 0 to 9, so the code always has four
        // characters and may start with 0.
        code += static_cast<char>('0' + digit(random));
    }
    return code;
}

std::string ShuffledDigits(std::mt19937& random) {
    std::string digits = "0123456789";
    std::shuffle(digits.begin(), digits.end(), random);
    return digits;
}
