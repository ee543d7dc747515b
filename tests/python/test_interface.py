"""The package as editors and help() see it: the type stubs name every
public function, class and member of the extension module and nothing it
lacks, and everything public carries a docstring."""
import ast
import inspect
from pathlib import Path

import pytest

import velkora
from velkora import _velkora

STUBS = ast.parse((Path(_velkora.__file__).parent / "_velkora.pyi").read_text())


def stub_names(body) -> set[str]:
    return ({n.name for n in body if isinstance(n, (ast.FunctionDef, ast.ClassDef))}
            | {n.target.id for n in body if isinstance(n, ast.AnnAssign)})


def public(names) -> set[str]:
    return {n for n in names if not n.startswith("_")}


def test_the_module_is_stubbed():
    assert public(stub_names(STUBS.body)) == public(dir(_velkora))


@pytest.mark.parametrize("stub", [n for n in STUBS.body if isinstance(n, ast.ClassDef)],
                         ids=lambda stub: stub.name)
def test_each_class_is_stubbed(stub):
    assert public(stub_names(stub.body)) == public(dir(getattr(_velkora, stub.name)))


def documented_things():
    for name in velkora.__all__:
        thing = getattr(velkora, name)
        if inspect.isclass(thing) or callable(thing):
            yield name, thing
        if inspect.isclass(thing):
            for member, value in vars(thing).items():
                if not member.startswith("_") and (callable(value) or isinstance(value, property)):
                    yield f"{name}.{member}", value


@pytest.mark.parametrize("thing", [pytest.param(thing, id=name)
                                   for name, thing in documented_things()])
def test_everything_public_has_a_docstring(thing):
    assert (inspect.getdoc(thing) or "").strip()
