/*
 * Declares the fixed refusals the desk answers with, each a wire ErrorID paired with a UTF-8
 * literal, and two helpers that turn one into GBK text or a failed answer. The constants are
 * compile-time values that code takes by reference or by pointer, as Target::error does, and their
 * ids need not be contiguous. Only ErrorText and Fail convert the text, so a refusal's GBK form is
 * built when it is sent.
 */
#pragma once
// The refusals of the desk: ErrorID and text (UTF-8 here, GBK on the wire).
#include <string>

#include "AnswerSet.h"

namespace tradesim {

// A literal type: text points at a string literal with static storage, so the constants below can
// be constexpr and their addresses stay valid for the whole run.
struct DeskError {
    int id;
    const char* text;
};

namespace errors {
// The negative ids are the refusals before or at login. The login answer also reuses
// kLoginRefused's id with a configured text in place of its own.
inline constexpr DeskError kPasswordWrong{-1, "密码错误"};
inline constexpr DeskError kLoginRefused{-2, "禁止登录"};
inline constexpr DeskError kNotLoggedIn{-3, "未登录"};
inline constexpr DeskError kUnknownAccount{2, "资金账号不存在"};
inline constexpr DeskError kNotManaged{3, "无权操作该账号"};
inline constexpr DeskError kUnknownInstrument{4, "合约不存在"};
inline constexpr DeskError kBadVolume{5, "报单数量不正确"};
inline constexpr DeskError kPriceOutOfLimits{6, "报单价格超出涨跌停板"};
inline constexpr DeskError kPriceOffTick{7, "报单价格不是最小变动价位的整数倍"};
inline constexpr DeskError kOverClose{8, "超过可平仓数量"};
inline constexpr DeskError kOverCloseToday{9, "超过可平今数量"};
inline constexpr DeskError kNoMoney{10, "可用资金不足"};
inline constexpr DeskError kOrderNotFound{11, "撤单找不到相应报单"};
inline constexpr DeskError kOrderFinished{12, "报单已全部成交或已撤销，不能撤单"};
inline constexpr DeskError kModifyUnsupported{13, "不支持改单"};
inline constexpr DeskError kOldPasswordWrong{14, "原密码错误"};
inline constexpr DeskError kNewPasswordEmpty{15, "新密码不能为空"};
inline constexpr DeskError kBadDate{17, "日期格式不正确"};
inline constexpr DeskError kUnsupported{18, "暂不支持此功能"};
inline constexpr DeskError kBadPrice{19, "报单价格不正确"};
inline constexpr DeskError kBadOrderFields{20, "报单参数不正确"};
inline constexpr DeskError kBadPasswordText{21, "密码含有非法字符"};
}  // namespace errors

// The GBK text of an error.
std::string ErrorText(const DeskError& error);
// Fails the answer with the error.
void Fail(AnswerSet& answer, const DeskError& error, const FieldList& rest = FieldList());

}  // namespace tradesim
