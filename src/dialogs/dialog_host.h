#pragma once

#include <typeindex>

namespace fern {

// Shows the program's own dialogs, each as a view over its model. The host keeps
// a registry from a model's type to the view that shows it, so a new dialog is a
// model and a view registered once; neither the host nor the fake changes.
class DialogHost {
public:
    virtual ~DialogHost() = default;

    // Shows the dialog of the model's type modally: mrOK, or mrCancel (also the
    // close box and Escape).
    template<typename Model> int RunDialog(Model &model) {
        return runDialog(std::type_index(typeid(Model)), &model);
    }

protected:
    // The model is of the type named; an unregistered type is a programming error.
    virtual int runDialog(std::type_index type, void *model) = 0;
};

} // namespace fern
