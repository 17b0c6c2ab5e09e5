// A parameter with two keys in the lower panel of a running shell, with room for its row:
// the key strip, the key box and the arrows beside it, all enabled.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/app/gui/ShellFixture.h"
#include "timeline/ParamGroup.h"
#include "timeline/Parameter.h"
#include "timeline/TimeCtrl.h"
#include "timeline/gui/ParamGUICtrl.h"
#include "timeline/gui/ParamTL.h"
#include "timeline/gui/ParametersPanel.h"

namespace shelltest {

/// The group "Keys" with one parameter "x" keyed 1.0 at 0.2 and 2.0 at 0.6 (linear), added to
/// the lower panel of a frame sized 1100 x 800; removed again when destroyed.
class KeyedRow {
public:
    explicit KeyedRow(Shell& shell) : m_params(ParamGUICtrl_cls::Of(shell.core->GetTimeCtrl())) {
        shell.frame->SetSize(1100, 800);
        shell.frame->AdjustSash(true);
        EXPECT_TRUE(testsupport::DrainEvents());
        EXPECT_NE(m_params, nullptr);
        if (!m_params) return;
        m_group = std::make_unique<ParamGroup_cls>("Keys", std::vector<std::string>{"x"}, 0, 1);
        Parameter_cls& keyed = m_group->Component(0);
        keyed.AddKey(0.2, 1.0, PKT_LINEAR, 0, 0);
        keyed.AddKey(0.6, 2.0, PKT_LINEAR, 0, 0);
        m_params->AddGroup(m_group.get());
        shell.frame->Layout();
        m_params->Relayout();
        SyncTimelineGeometry();
        shell.core->GetTimeCtrl()->RefreshPanels();
        EXPECT_TRUE(testsupport::DrainEvents());
        strip = dynamic_cast<ParamTL_cls*>(keyed.row);
        if (strip) row = dynamic_cast<ParametersPanel_cls*>(strip->GetParent());
    }
    ~KeyedRow() {
        if (m_group) m_params->RemoveGroup(m_group.get());
        EXPECT_TRUE(testsupport::DrainEvents());
    }
    KeyedRow(const KeyedRow&) = delete;
    KeyedRow& operator=(const KeyedRow&) = delete;

    ParamTL_cls* strip = nullptr;       ///< the parameter's key strip (null: not made)
    ParametersPanel_cls* row = nullptr;  ///< the row holding it

private:
    ParamGUICtrl_cls* m_params;
    std::unique_ptr<ParamGroup_cls> m_group;
};

}  // namespace shelltest
