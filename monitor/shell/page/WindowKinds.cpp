#include "shell/page/WindowKinds.h"

namespace {

const WindowKindInfo kKinds[kLastWindowKind + 1] = {
    {L"空白窗口", 103}, {L"报价", 131},       {L"持仓", 133},         {L"委托", 132},
    {L"交易明细", 134}, {L"闪电手下单", 135}, {L"快鼠点价下单", 161}, {L"子账号", 174},
    {L"主账号", 175},   {L"风控记录", 176},   {L"操作记录", 177},
};

}  // namespace

const WindowKindInfo& KindInfo(int32_t kind) {
    return kKinds[ShownWindowKind(kind)];
}
